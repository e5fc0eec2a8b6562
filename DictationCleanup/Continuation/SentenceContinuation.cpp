/*
 * Fits newly dictated text onto the text before it: whether a space goes between them, whether the
 * first capital is lowered and whether a stop after a word such as "and" is dropped.
 * continueSentence runs the steps in order, and its result's flags record which edits took place.
 * dropDanglingStop and lowerStart return an empty optional when the text should stay as it is.
 * Names are recognised through a callable, which nameTest binds to a tagger.
 */
#include "DictationCleanup/Continuation/SentenceContinuation.h"

#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Utf16.h"

#include <unordered_set>

namespace quillotte {
namespace {

using CharSet = std::unordered_set<std::string_view>;

bool isOpeningMark(std::string_view c) {
    static const CharSet s{"(", "[", "{", "\u201C", "\u2018", "\"", "'"};
    return s.contains(c);
}

bool isNoSpaceMark(std::string_view c) {
    static const CharSet s{",", ".", ";", ":", "!", "?", ")", "]", "}"};
    return s.contains(c);
}

bool isClosingMark(std::string_view c) {
    static const CharSet s{"\"", "'", ")", "]", "}", "\u2019", "\u201D"};
    return s.contains(c);
}

bool startsWithLineBreak(std::string_view text) {
    const auto first = firstCharacter(text);
    return first && isNewline(*first);
}

// Drops characters from the end while `drop` holds.
template <class Pred>
std::string_view droppingLast(std::string_view text, Pred drop) {
    while (!text.empty()) {
        const auto last = lastCharacterRange(text);
        if (!last || !drop(last->of(text))) break;
        text = text.substr(0, last->begin);
    }
    return text;
}

std::string trimmingApostrophesAndMarks(std::string_view word) {
    const std::string once = trimmingScalars(
        word, +[](UnicodeScalar s) { return CleanupText::isPunctuation(s) && s != U'\'' && s != U'\u2019'; });
    return trimmingScalars(once, +[](UnicodeScalar s) { return s == U'\'' || s == U'\u2019'; });
}

} // namespace

bool SentenceContinuation::isEndMark(std::string_view c) { return c == "." || c == "!" || c == "?" || c == "\u2026"; }

bool SentenceContinuation::isDanglingWord(std::string_view word) {
    static const CharSet s{"and",   "but",      "or",     "because", "which", "who", "if",
                           "when",  "while",    "although", "unless", "until", "the", "a",
                           "an",    "my",       "your",   "our",     "their"};
    return s.contains(word);
}

// Closing marks come off before the last character is judged, so "(he left.)" counts as ended
// while "we went" is open. Missing text, blanks alone or a final line break count as not open.
bool SentenceContinuation::leavesSentenceOpen(const std::optional<std::string>& before) {
    if (!before || before->empty()) return false;
    std::string_view rest = droppingLast(*before, [](std::string_view c) { return c == " " || c == "\t"; });
    if (rest.empty()) return false;
    if (isNewline(*lastCharacter(rest))) return false;
    rest = droppingLast(rest, isClosingMark);
    if (rest.empty()) return false;
    const std::string last = *lastCharacter(rest);
    // Must come before isEndMark, which also accepts the ellipsis character and would take the
    // last dot of "wait..." for a full stop.
    if (last == "\u2026" || rest.ends_with("...")) return true;
    return !isEndMark(last);
}

bool SentenceContinuation::needsSpace(std::string_view text, const std::optional<std::string>& before) {
    if (!before || before->empty() || text.empty()) return false;
    const std::string last = *lastCharacter(*before);
    // A straight quote is in both the opening and the closing set; here it counts as opening, so
    // no space follows it.
    if (isWhiteSpace(last) || isOpeningMark(last)) return false;
    return !isNoSpaceMark(*firstCharacter(text));
}

// For "we went and. " the head is "we went and." and the trail one space; the last word is "and",
// so the result is "we went and ". Two or more final dots are left alone.
std::optional<std::string> SentenceContinuation::dropDanglingStop(std::string_view text) {
    const std::string_view head = droppingLast(text, [](std::string_view c) { return isWhiteSpace(c); });
    if (head.empty()) return std::nullopt;
    const std::string_view trail = text.substr(head.size());
    if (!head.ends_with(".") || head.ends_with("..")) return std::nullopt;
    const std::string_view body = head.substr(0, head.size() - 1);
    const std::vector<std::string> words = CleanupText::words(body);
    if (words.empty()) return std::nullopt;
    if (!isDanglingWord(CleanupText::normalizedWord(words.back()))) return std::nullopt;
    return std::string(body) + std::string(trail);
}

std::string SentenceContinuation::firstWord(std::string_view text) {
    const std::vector<std::string> words = CleanupText::words(text);
    if (words.empty()) return {};
    return trimmingApostrophesAndMarks(words.front());
}

// Expects a word whose first character is already known to be a capital, so the scan starts at the
// second: "USB" keeps its form, while "Then" does not unless keep lists it.
bool SentenceContinuation::keepsCapital(std::string_view word, const std::set<std::string>& keep) {
    if (word == "I" || word.starts_with("I'") || word.starts_with("I\u2019")) return true;
    if (keep.contains(std::string(word))) return true;
    const std::vector<std::string> chars = characters(word);
    for (std::size_t i = 1; i < chars.size(); ++i)
        if (isUppercase(chars[i])) return true;
    return false;
}

std::optional<std::string> SentenceContinuation::lowerStart(std::string_view text, const std::set<std::string>& keep,
                                                            const NameTest& isName) {
    if (text.empty()) return std::nullopt;
    // The first character that is not punctuation settles it: "(Then" becomes "(then", while a
    // leading digit or small letter means no change.
    for (const ByteRange& range : characterRanges(text)) {
        const std::string_view c = range.of(text);
        if (CleanupText::isPunctuationOnly(c)) continue;
        if (!isLetter(c) || !isUppercase(c)) return std::nullopt;
        const std::string word = firstWord(text);
        if (keepsCapital(word, keep)) return std::nullopt;
        if (isName && isName(text, word)) return std::nullopt;
        return std::string(text.substr(0, range.begin)) + quillotte::lowercased(c) + std::string(text.substr(range.end));
    }
    return std::nullopt;
}

SentenceContinuationResult SentenceContinuation::continueSentence(std::string_view input,
                                                                  const std::optional<std::string>& before,
                                                                  const std::set<std::string>& keep,
                                                                  const NameTest& isName,
                                                                  const std::optional<SentenceJoinPlan>& plan) {
    SentenceContinuationResult result;
    if (input.empty()) return result;
    std::string text(input);
    if (!startsWithLineBreak(text)) {
        std::size_t cut = 0;
        for (const ByteRange& range : characterRanges(text)) {
            const std::string_view c = range.of(text);
            if (!isWhiteSpace(c) || isNewline(c)) break;
            cut = range.end;
        }
        // The erase waits until the loop is over, because c and the ranges refer to text as it
        // stood.
        text.erase(0, cut);
    }
    if (auto dropped = dropDanglingStop(text)) {
        text = std::move(*dropped);
        result.removedStop = true;
    }
    // Tested again because removing spaces can bring a line break to the front. Such text starts
    // its own line, so it gets no space, lowering or join, even with a plan.
    if (startsWithLineBreak(text)) {
        result.text = std::move(text);
        return result;
    }
    // A plan settles the separator without looking at before: with a comma, "But we left" becomes
    // ", but we left". A kept capital does not stop the join.
    if (plan) {
        if (auto lowered = lowerStart(text, keep, isName)) {
            text = std::move(*lowered);
            result.loweredStart = true;
        }
        result.text = (plan->mark == SentenceJoinMark::comma ? ", " : " ") + text;
        result.addedSpace = true;
        result.joinedSentence = true;
        return result;
    }
    // After "We should go", "Then we eat" becomes " then we eat", with loweredStart and addedSpace
    // set. When the capital is kept, control falls through to the plain spacing below.
    if (leavesSentenceOpen(before)) {
        if (auto lowered = lowerStart(text, keep, isName)) {
            result.loweredStart = true;
            if (needsSpace(*lowered, before)) {
                result.text = " " + *lowered;
                result.addedSpace = true;
            } else {
                result.text = std::move(*lowered);
            }
            return result;
        }
    }
    if (needsSpace(text, before)) {
        result.text = " " + text;
        result.addedSpace = true;
    } else {
        result.text = std::move(text);
    }
    return result;
}

bool SentenceContinuation::startsWithName(const platform::NameTagger& tagger, std::string_view text,
                                          std::string_view word) {
    if (text.empty() || word.empty()) return false;
    return tagger.firstWordTag(text, ByteRange{0, text.size()}).has_value();
}

bool SentenceContinuation::startsWithNameInRange(const platform::NameTagger& tagger, std::string_view text,
                                                 std::size_t start, std::size_t end) {
    if (start >= end) return false;
    // start and end count characters while the tagger takes byte offsets, so bounds translates
    // them. As start is below end, checking end alone keeps both lookups within bounds.
    const std::vector<std::size_t> bounds = characterBoundaries(text);
    if (end >= bounds.size()) return false;
    return tagger.firstWordTag(text, ByteRange{bounds[start], bounds[end]}).has_value();
}

// The tagger is captured by reference, so it must outlive the returned callable.
SentenceContinuation::NameTest SentenceContinuation::nameTest(const platform::NameTagger& tagger) {
    return [&tagger](std::string_view text, std::string_view word) { return startsWithName(tagger, text, word); };
}

} // namespace quillotte
