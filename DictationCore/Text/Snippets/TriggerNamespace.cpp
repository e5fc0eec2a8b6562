/*
 * Decides whether a proposed dictionary term or snippet trigger can join the existing entries, and
 * words the refusal for the user. Both validators reduce the text to its key, then test for
 * emptiness, length, a clash in the list of the same kind and lastly a clash in the other list.
 * The first test that fails is the one problem reported, so the order of the tests decides which
 * message appears. Nothing is stored between calls: the caller passes in the current lists, and
 * the keys of their entries are worked out again during each search.
 */
#include "DictationCore/Text/Snippets/TriggerNamespace.h"

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

namespace quillotte {
namespace {

// Position counts: the same entries in another order are unequal.
bool canonicallyEqualLists(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!canonicallyEqual(a[i], b[i])) return false;
    return true;
}

// The first stored entry with this key that is not the entry being edited.
std::optional<std::string> clash(const std::vector<std::string>& stored, const std::string& key,
                                 const std::optional<std::string>& editedKey) {
    for (const auto& entry : stored) {
        const std::string storedKey = TriggerNamespace::key(entry);
        if (storedKey != key) continue;
        // The edited entry is recognised by key, not by position, so changing "Dr. Who" to "dr
        // who" does not clash with itself. Any other stored entry with that same key is passed
        // over too.
        if (editedKey && storedKey == *editedKey) continue;
        return entry;
    }
    return std::nullopt;
}

// No value means a new entry, for which clash() skips nothing.
std::optional<std::string> editedKey(const std::optional<std::string>& editing) {
    if (!editing) return std::nullopt;
    return TriggerNamespace::key(*editing);
}

} // namespace

bool operator==(const TriggerNamespace::Existing& a, const TriggerNamespace::Existing& b) {
    return canonicallyEqualLists(a.terms, b.terms) && canonicallyEqualLists(a.triggers, b.triggers);
}

std::string_view caseName(const TriggerNamespace::Problem& problem) { return variantCaseName(problem.value); }

std::string TriggerNamespace::Problem::message() const {
    // One overload for each alternative of the variant; std::visit does not compile if an
    // alternative is left without one.
    struct Messages {
        std::string operator()(const TooLong& p) const {
            return "Keep this to " + std::to_string(p.limit) + " characters or fewer.";
        }
        std::string operator()(const DuplicateTrigger& p) const {
            return "There is already a snippet for \u201C" + p.existing + "\u201D.";
        }
        std::string operator()(const DuplicateTerm& p) const {
            return "There is already a dictionary entry for \u201C" + p.existing + "\u201D.";
        }
        std::string operator()(const CollidesWithOtherKind& p) const {
            return "\u201C" + p.existing + "\u201D is already used by the other list. " +
                   "A word can be a dictionary term or a snippet trigger, not both.";
        }
        std::string operator()(const ExpansionTooLong& p) const {
            return "Keep the expansion to " + std::to_string(p.limit) + " characters or fewer.";
        }
        std::string operator()(const Empty&) const { return "Type something first."; }
    };
    return std::visit(Messages{}, value);
}

// NFC, so that canonically equivalent keys are equal bytes.
std::string TriggerNamespace::key(std::string_view text) {
    std::string out;
    for (const auto& word : WordTokenizer::words(text)) {
        // The space goes in only once a word is present, so the key has none at either end. Text
        // without words gives an empty key.
        if (!out.empty()) out += ' ';
        out += lowercased(word);
    }
    // Normalising comes last because lower-casing and joining can each leave text that is no
    // longer NFC, and clash() compares keys with plain ==.
    return nfc(out);
}

std::optional<TriggerNamespace::Problem> TriggerNamespace::validateTerm(std::string_view term,
                                                                        const Existing& existing,
                                                                        const std::optional<std::string>& editing,
                                                                        std::size_t limit) {
    const std::string newKey = key(term);
    // Emptiness is judged on the key, so text that holds characters but no words is refused as
    // well.
    if (newKey.empty()) return Problem::empty();
    // The limit is inclusive: with 60, a term of 60 characters passes and one of 61 fails. The raw
    // term is counted, including spacing and punctuation that the key drops.
    if (characterCount(term) > limit) return Problem::tooLong(static_cast<std::int64_t>(limit));
    if (auto stored = clash(existing.terms, newKey, editedKey(editing))) return Problem::duplicateTerm(*stored);
    // No edited key is passed here: the entry being edited is a term, so a trigger with the same
    // key is still a collision.
    if (auto stored = clash(existing.triggers, newKey, std::nullopt)) return Problem::collidesWithOtherKind(*stored);
    return std::nullopt;
}

std::optional<TriggerNamespace::Problem> TriggerNamespace::validateTrigger(std::string_view trigger,
                                                                           std::string_view expansion,
                                                                           const Existing& existing,
                                                                           const std::optional<std::string>& editing,
                                                                           std::size_t triggerLimit,
                                                                           std::size_t expansionLimit) {
    const std::string newKey = key(trigger);
    if (newKey.empty()) return Problem::empty();
    if (characterCount(trigger) > triggerLimit) return Problem::tooLong(static_cast<std::int64_t>(triggerLimit));
    // Length is the only test on the expansion, so an empty one is accepted.
    if (characterCount(expansion) > expansionLimit)
        return Problem::expansionTooLong(static_cast<std::int64_t>(expansionLimit));
    if (auto stored = clash(existing.triggers, newKey, editedKey(editing)))
        return Problem::duplicateTrigger(*stored);
    // The lists swap roles compared with validateTerm: `editing` now names a trigger, so it
    // excuses nothing among the terms.
    if (auto stored = clash(existing.terms, newKey, std::nullopt)) return Problem::collidesWithOtherKind(*stored);
    return std::nullopt;
}

} // namespace quillotte
