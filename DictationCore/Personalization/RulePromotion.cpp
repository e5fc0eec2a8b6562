#include "DictationCore/Personalization/RulePromotion.h"

#include "DictationCore/Personalization/PersonalizationKey.h"
#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Fuzzy/EditDistance.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <array>

namespace quillotte {
namespace {

std::int64_t length(std::string_view text) { return static_cast<std::int64_t>(characterCount(text)); }

std::optional<LearnedRuleState> evaluate(const RuleEvidence& e, bool requiresApproval) {
    if (e.reversals > 1) return LearnedRuleState::ignored;
    if (e.occurrences >= 3 && e.distinctSessions >= 2 && e.reversals == 0)
        return requiresApproval ? LearnedRuleState::suggested : LearnedRuleState::active;
    if (e.occurrences < 2 || e.distinctSessions < 2) return std::nullopt;
    return LearnedRuleState::suggested;
}

bool startsWithCapital(std::string_view text) {
    const std::optional<std::string> first = firstCharacter(text);
    return first && isUppercase(*first);
}

// A grammatical ending apart only counts when the meant text is ordinary
// words: a name or product ("dock" to "Docker", "system" to "systemd") is no
// inflection. A capital counts as a name's only where the user added it; a
// sentence start capitalises both sides ("Walk" to "Walked"). Without a
// known-word test, every other word counts as ordinary.
bool isOrdinaryInflection(std::string_view before, std::string_view after, const KnownWordPredicate& isKnownWord) {
    if (!RulePromotion::isInflectionVariant(before, after)) return false;
    if (startsWithCapital(after) && !startsWithCapital(before)) return false;
    if (!isKnownWord) return true;
    const std::vector<std::string> words = WordTokenizer::words(after);
    return !words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& w) { return isKnownWord(w); });
}

bool hasCapitalAfterFirst(std::string_view text) {
    const std::vector<std::string> characters = canonicalCharacters(text);
    return std::any_of(characters.begin() + (characters.empty() ? 0 : 1), characters.end(),
                       [](const std::string& c) { return isUppercase(c); });
}

// Two neighbouring characters swapped ("teh" for "the").
bool isOneSwap(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    if (i + 1 >= a.size() || a[i] != b[i + 1] || a[i + 1] != b[i]) return false;
    return std::equal(a.begin() + std::ptrdiff_t(i) + 2, a.end(), b.begin() + std::ptrdiff_t(i) + 2);
}

// One letter of a doubled pair dropped, or a letter doubled ("tomorow",
// "untill").
bool isDoublingSlip(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const auto& longer = a.size() > b.size() ? a : b;
    const auto& shorter = a.size() > b.size() ? b : a;
    if (longer.size() != shorter.size() + 1) return false;
    for (std::size_t i = 0; i + 1 < longer.size(); ++i) {
        if (longer[i] != longer[i + 1]) continue;
        std::vector<std::string> without(longer);
        without.erase(without.begin() + std::ptrdiff_t(i));
        if (without == shorter) return true;
    }
    return false;
}

// One letter inside the word (neither the first nor the last) changed or
// dropped ("definately", "probaly"). A letter added at the end makes
// another word more often than a slip ("system" to "systemd").
bool isInnerSlip(const std::vector<std::string>& written, const std::vector<std::string>& meant) {
    if (meant.size() < 4) return false;
    if (written.front() != meant.front() || written.back() != meant.back()) return false;
    if (written.size() == meant.size()) return EditDistance::bounded(written, meant, 1) <= 1;
    if (written.size() + 1 != meant.size()) return false;
    for (std::size_t i = 1; i + 1 < meant.size(); ++i) {
        std::vector<std::string> without(meant);
        without.erase(without.begin() + std::ptrdiff_t(i));
        if (without == written) return true;
    }
    return false;
}

// The same word in another of its standard spellings ("meters" and
// "metres", "color" and "colour", "organize" and "organise", "traveled"
// and "travelled"): the user's chosen spelling, which a spell checker of one
// variety may not know, is no slip.
bool isSpellingVariant(std::string_view a, std::string_view b) {
    static constexpr std::pair<std::string_view, std::string_view> patterns[] = {
        {"er", "re"},   {"or", "our"},    {"ize", "ise"}, {"izing", "ising"}, {"ization", "isation"},
        {"yze", "yse"}, {"ense", "ence"}, {"l", "ll"},    {"og", "ogue"},     {"gray", "grey"},
    };
    const auto reaches = [](std::string_view from, std::string_view to, std::string_view x, std::string_view y) {
        for (std::size_t at = from.find(x); at != std::string_view::npos; at = from.find(x, at + 1)) {
            std::string changed(from);
            changed.replace(at, x.size(), y);
            if (changed == to) return true;
        }
        return false;
    };
    for (const auto& [x, y] : patterns)
        if (reaches(a, b, x, y) || reaches(b, a, x, y)) return true;
    return false;
}

// The user's own slip while editing: a correctly spelled word changed into
// a misspelling of itself ("tomorrow" to "tomorow"), which is no correction
// of the recogniser. A capital the user added, or one inside the word,
// marks a name or product spelt their way, which is learned. A slip is two
// neighbouring letters swapped or a doubled letter dropped or added; with
// the known-word test also one inner letter changed or dropped, and only
// where the test knows the word before and not the word after. Without the
// test a capitalised word is never taken for a slip. Another standard
// spelling of the word is the user's choice, never a slip.
bool isTypingSlip(std::string_view before, std::string_view after, const KnownWordPredicate& isKnownWord) {
    if (WordTokenizer::words(before).size() != 1 || WordTokenizer::words(after).size() != 1) return false;
    if (startsWithCapital(after) != startsWithCapital(before) || hasCapitalAfterFirst(after)) return false;
    const std::vector<std::string> b = canonicalCharacters(nfc(lowercased(before)));
    const std::vector<std::string> a = canonicalCharacters(nfc(lowercased(after)));
    if (a == b || a.size() < 2) return false;
    if (isSpellingVariant(nfc(lowercased(before)), nfc(lowercased(after)))) return false;
    const bool slipShape = isOneSwap(b, a) || isDoublingSlip(b, a);
    if (!isKnownWord) return !startsWithCapital(after) && slipShape;
    if (!isKnownWord(before) || isKnownWord(after)) return false;
    return slipShape || isInnerSlip(a, b);
}

} // namespace

bool operator==(const RulePromotion::AppliedRuleMark& a, const RulePromotion::AppliedRuleMark& b) {
    return a.ruleID == b.ruleID && canonicallyEqual(a.before, b.before) && canonicallyEqual(a.after, b.after);
}

std::optional<LearnedRuleState> RulePromotion::state(const RuleEvidence& evidence) { return evaluate(evidence, false); }

std::optional<LearnedRuleState> RulePromotion::stateAwaitingReview(const RuleEvidence& evidence,
                                                                   bool requiresApproval) {
    return evaluate(evidence, requiresApproval);
}

bool RulePromotion::isWorthLearning(std::string_view before, std::string_view after,
                                    const KnownWordPredicate& isKnownWord) {
    if (length(before) < 2) return false;
    if (!after.empty() && length(after) < 2) return false;
    return !isOrdinaryInflection(before, after, isKnownWord);
}

bool RulePromotion::isInflectionVariant(std::string_view first, std::string_view second) {
    const std::string a = nfc(lowercased(first));
    const std::string b = nfc(lowercased(second));
    if (a.empty() || b.empty() || a == b) return false;
    const bool aLonger = characterCount(a) > characterCount(b);
    const std::string& longer = aLonger ? a : b;
    const std::string& shorter = aLonger ? b : a;
    if (!longer.starts_with(shorter)) return false;
    // A prefix in bytes must also end on a character boundary.
    if (!isCharacterBoundary(longer, shorter.size())) return false;
    static constexpr std::array<std::string_view, 7> endings{"s", "es", "ed", "d", "ing", "er", "ly"};
    const std::string_view rest = std::string_view(longer).substr(shorter.size());
    return std::find(endings.begin(), endings.end(), rest) != endings.end();
}

std::vector<LearnedRuleCandidate> RulePromotion::candidates(const CorrectionAnalysis& analysis, std::int64_t maxWords,
                                                            std::int64_t maxCharacters,
                                                            const KnownWordPredicate& isKnownWord) {
    std::vector<LearnedRuleCandidate> out;
    for (const auto& span : analysis.spans) {
        if (!span.isLearnable()) continue;
        if (static_cast<std::int64_t>(WordTokenizer::words(span.before).size()) > maxWords) continue;
        if (static_cast<std::int64_t>(WordTokenizer::words(span.after).size()) > maxWords) continue;
        if (length(span.before) > maxCharacters || length(span.after) > maxCharacters) continue;
        if (length(span.before) < 2) continue;
        if (!span.after.empty() && length(span.after) < 2) continue;
        if (isOrdinaryInflection(span.before, span.after, isKnownWord)) continue;
        if (isTypingSlip(span.before, span.after, isKnownWord)) continue;
        out.push_back({lowercased(span.before), span.after, span.kind, span.leadingContext, span.trailingContext});
    }
    return out;
}

std::vector<Uuid> RulePromotion::reversedRules(const CorrectionAnalysis& analysis,
                                               const std::vector<AppliedRuleMark>& applied) {
    std::vector<Uuid> out;
    if (analysis.spans.empty() || applied.empty()) return out;
    std::vector<std::pair<std::string, std::string>> markKeys;
    markKeys.reserve(applied.size());
    for (const auto& mark : applied) markKeys.emplace_back(personalizationKey(mark.after), personalizationKey(mark.before));
    for (const auto& span : analysis.spans) {
        const std::string sb = personalizationKey(span.before);
        if (sb.empty()) continue;
        const std::string sa = personalizationKey(span.after);
        for (std::size_t i = 0; i < applied.size(); ++i) {
            if (markKeys[i].first != sb || markKeys[i].second != sa) continue;
            if (std::find(out.begin(), out.end(), applied[i].ruleID) == out.end()) out.push_back(applied[i].ruleID);
        }
    }
    return out;
}

} // namespace quillotte

std::size_t std::hash<quillotte::RulePromotion::AppliedRuleMark>::operator()(
    const quillotte::RulePromotion::AppliedRuleMark& m) const noexcept {
    return quillotte::Hasher()
        .combine(m.ruleID)
        .combineHash(quillotte::canonicalHash(m.before))
        .combineHash(quillotte::canonicalHash(m.after))
        .finalize();
}
