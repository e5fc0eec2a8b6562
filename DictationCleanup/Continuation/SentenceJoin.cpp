/*
 * Attaches a dictation that opens with a connective to the one before it by selecting the earlier
 * final full stop, so that the insertion overwrites it. join first asks plan, which decides from
 * the new text, the previous record and the text before the caret. It then has selectStop check
 * that decision against the live field. Only when both agree is the text continued under the plan;
 * in every other case it is still fitted, without one. The selection must therefore stay as
 * selectStop left it until the caller has inserted the text.
 */
#include "DictationCleanup/Continuation/SentenceJoin.h"

#include "DictationCleanup/Commands/SpokenCommands.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Insertion/InsertionStrategy.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Utf16.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace quillotte {
namespace {

// Each phrase is a list of words because markForStart compares word by word: "as well as" needs
// all three opening words, so "as well" alone is no connective.
const std::vector<std::vector<std::string>>& plainConnectives() {
    static const std::vector<std::vector<std::string>> list{{"and"}, {"or"}, {"because"}, {"as", "well", "as"}};
    return list;
}

const std::vector<std::vector<std::string>>& commaConnectives() {
    static const std::vector<std::vector<std::string>> list{{"but"},   {"so"},         {"yet"},       {"nor"},
                                                            {"which"}, {"especially"}, {"including"}, {"except"}};
    return list;
}

// Three with the present lists, from "as well as". It is computed from the lists, so a longer
// phrase added there is still compared in full.
std::size_t longestConnective() {
    static const std::size_t longest = [] {
        std::size_t n = 1;
        for (const auto* list : {&plainConnectives(), &commaConnectives()})
            for (const auto& phrase : *list) n = std::max(n, phrase.size());
        return n;
    }();
    return longest;
}

// The entries lack their last full stop because stopToReplace cuts it off before asking: "etc." is
// looked up as "etc".
bool isAbbreviation(std::string_view word) {
    static const std::unordered_set<std::string_view> set{"etc", "e.g", "i.e", "mr", "mrs", "ms", "dr", "a.m", "p.m", "vs"};
    return set.contains(word);
}

std::string_view droppingSpacesAndTabs(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool opensWith(const std::vector<std::string>& taken, const std::vector<std::string>& phrase) {
    // std::equal reads as many words from `taken` as the phrase has, so a shorter `taken` must be
    // turned away first.
    if (phrase.size() > taken.size()) return false;
    return std::equal(phrase.begin(), phrase.end(), taken.begin());
}

} // namespace

std::optional<SentenceJoin::Mark> SentenceJoin::markForStart(std::string_view text) {
    std::vector<std::string> words = CleanupText::words(text);
    // Only the opening words can matter, so a long dictation is cut to at most three words before
    // they are normalized. The minimum keeps a shorter one from being padded with empty words.
    words.resize(std::min(words.size(), longestConnective()));
    for (std::string& w : words) w = CleanupText::normalizedWord(w);
    for (const auto& phrase : plainConnectives())
        if (opensWith(words, phrase)) return Mark::removed;
    for (const auto& phrase : commaConnectives())
        if (opensWith(words, phrase)) return Mark::comma;
    return std::nullopt;
}

// Gives the stop together with the spaces and tabs after it: "We left. " yields ". ". No value
// means that the text has no final stop that a join may take away.
std::optional<std::string> SentenceJoin::stopToReplace(std::string_view previousText) {
    const std::string_view kept = droppingSpacesAndTabs(previousText);
    if (kept.empty() || kept.back() != '.') return std::nullopt;
    const std::string_view body = kept.substr(0, kept.size() - 1);
    if (body.empty()) return std::nullopt;
    // A second end mark before the stop, as in "Wait..." or "Really?.", makes it part of a run and
    // not a plain full stop.
    if (SentenceContinuation::isEndMark(*lastCharacter(body))) return std::nullopt;
    const std::vector<std::string> words = CleanupText::words(body);
    if (words.empty()) return std::nullopt;
    const std::string last = CleanupText::normalizedWord(words.back());
    if (last.empty() || isAbbreviation(last)) return std::nullopt;
    // A single letter may be an initial or a label, so "Plan B." keeps its stop. A single digit
    // passes this test.
    if (characterCount(last) == 1 && isLetter(last)) return std::nullopt;
    // `kept` is a prefix of previousText, so the offset of the stop is the same in both, and the
    // copy runs on through the blanks that were dropped for the test.
    return std::string(previousText.substr(kept.size() - 1));
}

// Tells whether the text before the caret ends with the previous dictation, comparing at most its
// last 200 characters.
bool SentenceJoin::followsPrevious(std::string_view before, std::string_view previousText, std::size_t limit) {
    const std::string window = characterSuffix(previousText, contextLength);
    if (window.empty() || before.empty()) return false;
    const std::size_t beforeCount = characterCount(before);
    const std::size_t windowCount = characterCount(window);
    // Characters, not bytes: a field may hand its text back decomposed.
    if (beforeCount < windowCount) {
        // A short `before` is accepted only if it was probably cut at the limit. With a limit of
        // 200, a text of 150 units is all the field holds there, so the longer dictation cannot
        // stand in it; from 199 units on, the part that is there is compared.
        if (utf16Length(before) + 1 < limit) return false;
        return canonicallyEqual(characterSuffix(window, beforeCount), before);
    }
    return canonicallyEqual(characterSuffix(before, windowCount), window);
}

// Works on the field itself, with ranges in UTF-16 units, and leaves the stop selected when it
// returns true.
bool SentenceJoin::selectStop(std::string_view replaced, std::string_view tail, PreviousDictationField& field) {
    const std::optional<FieldRange> selection = field.selectedRange();
    if (!selection || selection->length != 0 || selection->location < 0) return false;
    const auto caret = static_cast<std::size_t>(selection->location);
    const std::size_t n = utf16Length(tail);
    const std::size_t m = utf16Length(replaced);
    // These tests keep the subtractions below from wrapping: caret >= n >= m. They also refuse a
    // stop followed by so many blanks that it no longer fits in the tail.
    if (m == 0 || n < m || !tail.ends_with(replaced) || caret < n) return false;
    // The field is read again here because its text or caret may no longer match the `before` that
    // the plan was made from.
    const std::optional<std::string> standing = field.text(FieldRange::units(caret - n, n));
    if (!standing || !canonicallyEqual(*standing, tail)) return false;
    if (field.select(FieldRange::units(caret - m, m))) return true;
    // Asks for the bare caret at its old place, so that a selection that only half succeeded is
    // not left for the insertion to overwrite.
    field.select(FieldRange::units(caret, 0));
    return false;
}

std::optional<SentenceJoin::Plan> SentenceJoin::plan(std::string_view text,
                                                     const std::optional<LastDictationRecord>& previous, Date now,
                                                     const std::optional<std::string>& bundleID,
                                                     const std::optional<std::string>& before,
                                                     const std::function<bool()>& isBlocked) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    const std::string_view rest = text.substr(start);
    // A text that begins with a line break starts a new line on purpose and is not joined. `rest`
    // is not empty at this point, so it has a first character.
    if (rest.empty() || isNewline(*firstCharacter(rest))) return std::nullopt;
    const std::optional<Mark> mark = markForStart(rest);
    if (!mark) return std::nullopt;
    if (!previous || previous->isTombstone || previous->method == InsertionStrategy::copyOnly) return std::nullopt;
    if (!previous->isFresh(now, bundleID) || previous->endsWithSpokenStop) return std::nullopt;
    std::optional<std::string> replaced = stopToReplace(previous->text);
    if (!replaced) return std::nullopt;
    if (!before || !followsPrevious(*before, previous->text, contextLength)) return std::nullopt;
    // The caller's own check comes last, so it runs only for a join that would otherwise go ahead.
    // An empty function blocks nothing.
    if (isBlocked && isBlocked()) return std::nullopt;
    return Plan{*mark, std::move(*replaced), characterSuffix(previous->text, tailLength)};
}

SentenceJoin::Continued SentenceJoin::join(std::string_view text, const std::optional<std::string>& before,
                                           const std::set<std::string>& keep,
                                           const SentenceContinuation::NameTest& isName,
                                           const std::optional<LastDictationRecord>& previous, Date now,
                                           const std::optional<std::string>& bundleID,
                                           const std::function<bool()>& isBlocked, PreviousDictationField* field,
                                           const std::function<void()>& willJoin) {
    // Without a field nothing can be selected, so no join is tried.
    if (field) {
        if (std::optional<Plan> decided = plan(text, previous, now, bundleID, before, isBlocked)) {
            if (selectStop(decided->replaced, decided->tail, *field)) {
                // Called once the stop is selected and before the text is fitted; a join that is
                // given up never reaches it.
                if (willJoin) willJoin();
                return Continued{SentenceContinuation::continueSentence(text, before, keep, isName, decided),
                                 decided->replaced};
            }
        }
    }
    return Continued{SentenceContinuation::continueSentence(text, before, keep, isName, std::nullopt), std::nullopt};
}

bool SentenceJoin::spokenStop(std::string_view text, const SpokenCommandOptions& options) {
    if (!options.period) return false;
    const std::vector<std::string> words = CleanupText::words(text);
    // A lone "period" has no sentence to end, so it does not count.
    if (words.size() < 2) return false;
    // Asked as the spoken-commands pass asks it: with the word before the
    // last as the previous word, so "a grace period" is no spoken stop.
    const std::optional<std::string> previousWord = CleanupText::normalizedWord(words[words.size() - 2]);
    const auto command = SpokenCommands::recognise(words, words.size() - 1, previousWord, options, true);
    if (command && command->name == SpokenCommandName::period) return true;
    // "full stop" needs a word in front of it too, which makes three words the least.
    if (words.size() < 3) return false;
    const std::string lead = CleanupText::normalizedWord(words[words.size() - 3]);
    return CleanupText::normalizedWord(words.back()) == "stop" &&
           CleanupText::normalizedWord(words[words.size() - 2]) == "full" && !lead.empty() &&
           !SpokenCommands::isPeriodNounLead(lead);
}

} // namespace quillotte
