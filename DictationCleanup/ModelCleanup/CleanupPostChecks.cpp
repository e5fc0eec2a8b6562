/*
 * Turns a model's answer and the transcript behind it into a report: the repaired text, a
 * rejection if a test failed, and a line of notes. check strips control characters and packaging,
 * then calls itself on the shortened answer when it has cut an echo or an added ending, with that
 * repair switched off so that the recursion ends. What is left runs through one else-if chain, in
 * which the first failing test names the rejection. The analysis, dictionary terms and mishearings
 * travel as arguments, so the tests share no state. run is a short form of check with fixed
 * settings.
 */
#include "DictationCleanup/ModelCleanup/CleanupPostChecks.h"

#include "DictationCleanup/ModelCleanup/PreambleStripper.h"
#include "DictationCleanup/Passes/RestartDetection.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Session/DictationDelivery.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/ControlCharacters.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace quillotte {
namespace {

// The normalised words of every mishearing's side, empty forms kept.
std::vector<std::string> sideWords(const std::vector<CleanupMishearing>& mishearings, bool meant) {
    std::vector<std::string> words;
    for (const CleanupMishearing& m : mishearings)
        for (const std::string& word : CleanupText::words(meant ? m.meant : m.heard))
            words.push_back(CleanupText::lowercased(CleanupText::trimmingPunctuation(word)));
    return words;
}

bool isListLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    // A blank or empty line is no list line. Returning here also keeps substr from being given
    // npos, which would throw.
    if (first == std::string_view::npos) return false;
    const std::string_view rest = line.substr(first);
    if (rest.starts_with("\u2022 ")) return true;
    const std::vector<ByteRange> ranges = characterRanges(rest);
    // Counts up to four number characters so that a fourth can be told from three: "12. Milk" is a
    // list line, while "2024. Then" stops at four and is refused below. Characters are counted
    // rather than bytes, as a number character may take several bytes.
    std::size_t digits = 0;
    while (digits < ranges.size() && digits < 4 && isNumber(ranges[digits].of(rest))) ++digits;
    if (digits == 0 || digits > 3) return false;
    return rest.substr(ranges[digits - 1].end).starts_with(". ");
}

std::string joinedNotes(const std::vector<std::string>& notes) { return CleanupText::joined(notes, "; "); }

enum class Edge { letter, digit, other };

Edge edgeOf(std::string_view character) {
    // The number test comes first because a digit is alphanumeric too. The other way round, digits
    // would be classed as letters and the decimal rule in runsOn would never apply.
    if (isNumber(character)) return Edge::digit;
    if (isAlphanumeric(character)) return Edge::letter;
    return Edge::other;
}

// Whether the token, whose edge character is of kind `edge`, would run on
// into `neighbour` (the character beside it) and `beyond` (the one after
// that): a letter into a letter, a number into a digit or into a decimal
// mark followed by a digit ("5" is part of "15" and of "1.5").
bool runsOn(Edge edge, std::string_view neighbour, std::string_view beyond) {
    if (neighbour.empty() || edge == Edge::other) return false;
    const Edge next = edgeOf(neighbour);
    if (edge == Edge::letter) return next == Edge::letter;
    if (next == Edge::digit) return true;
    // Before the token, neighbour and beyond read backwards: for "5" in "1.5" they are "." and
    // "1". In "take 5." nothing follows the full stop, so beyond is empty and the number still
    // counts as whole.
    return (neighbour == "." || neighbour == ",") && !beyond.empty() && edgeOf(beyond) == Edge::digit;
}

} // namespace

bool CleanupPostChecks::containsToken(std::string_view text, std::string_view token) {
    const std::string haystack = CleanupText::lowercased(text);
    const std::string needle = CleanupText::lowercased(token);
    if (needle.empty()) return true;
    // The left side is judged by the token's first character and the right side by its last, so
    // "b12" must not follow a letter nor be followed by a digit.
    const Edge first = edgeOf(firstCharacter(needle).value_or(std::string()));
    const Edge last = edgeOf(lastCharacter(needle).value_or(std::string()));
    const std::string_view whole = haystack;
    // One failed occurrence does not settle the answer: with "5" in "15 and 5" the first hit runs
    // on from "1" and the search moves on to the second. Stepping by one byte rather than by the
    // needle's length also finds overlapping hits.
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
        // Both ends must fall between whole characters, or "e" would be found in an "e" followed
        // by a combining accent, and the slices below would begin inside a character.
        if (!isCharacterBoundary(haystack, at) || !isCharacterBoundary(haystack, at + needle.size())) continue;
        const std::string_view before = whole.substr(0, at);
        const std::optional<ByteRange> last1 = lastCharacterRange(before);
        const std::string_view previous = last1 ? last1->of(before) : std::string_view();
        const std::optional<ByteRange> last2 =
            last1 ? lastCharacterRange(before.substr(0, last1->begin)) : std::nullopt;
        const std::string_view previous2 = last2 ? last2->of(before) : std::string_view();
        const std::string_view rest = whole.substr(at + needle.size());
        const std::optional<ByteRange> next = firstCharacterRange(rest);
        const std::string following = next ? std::string(next->of(rest)) : std::string();
        const std::string following2 =
            next ? firstCharacter(rest.substr(next->end)).value_or(std::string()) : std::string();
        if (runsOn(first, previous, previous2) || runsOn(last, following, following2)) continue;
        return true;
    }
    return false;
}

std::size_t CleanupPostChecks::listLineCount(std::string_view text) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (isListLine(line)) ++count;
        // The last line has no newline after it and is counted before the loop ends, so two items
        // parted by one newline give two. A text ending in a newline yields one more, empty line,
        // which is not a list line.
        if (end == std::string_view::npos) return count;
        start = end + 1;
    }
}

bool CleanupPostChecks::dropsListLine(std::string_view input, std::string_view output) {
    return listLineCount(output) < listLineCount(input);
}

std::vector<std::string> CleanupPostChecks::missingRequiredTokens(std::string_view input, std::string_view output,
                                                                  const TranscriptAnalysis& analysis,
                                                                  const std::vector<std::string>& dictionaryTerms,
                                                                  const std::vector<std::string>& heardWords) {
    // Abandoned and scratched words and the heard sides of mishearings may vanish from the output
    // without counting as lost. The lookup below uses lower-cased, trimmed keys, so entries in
    // another form would not match.
    std::set<std::string> ignored(analysis.abandonedKeys.begin(), analysis.abandonedKeys.end());
    ignored.insert(analysis.scratchedKeys.begin(), analysis.scratchedKeys.end());
    ignored.insert(heardWords.begin(), heardWords.end());

    std::vector<std::string> candidates = CleanupText::numberTokens(input);
    for (std::string& token : CleanupText::requiredTokens(input)) candidates.push_back(std::move(token));
    // A dictionary term is required only if its written form occurs in the input, in whatever
    // casing. This is a substring test, looser than the whole-token test the output must pass.
    const std::string lowerInput = CleanupText::lowercased(input);
    for (const DictionaryRule& rule : DictionaryRules::parse(dictionaryTerms))
        if (lowerInput.find(CleanupText::lowercased(rule.written)) != std::string::npos)
            candidates.push_back(rule.written);

    std::vector<std::string> missing;
    for (const std::string& token : CleanupText::uniqueLowercased(candidates)) {
        const std::string key = CleanupText::lowercased(CleanupText::trimmingPunctuation(token));
        if (ignored.contains(key)) continue;
        // A whole-token test, not a substring one, as a garbled result: "5" turned into "15" would pass as kept.
        if (!containsToken(output, key)) missing.push_back(token);
    }
    return missing;
}

std::optional<std::string> CleanupPostChecks::lengthProblem(std::string_view input, std::string_view output,
                                                            const TranscriptAnalysis& analysis) {
    const std::size_t inputCount = CleanupText::words(input).size();
    const std::size_t outputCount = CleanupText::words(output).size();
    if (inputCount == 0) {
        if (outputCount > 0) return std::string("output produced from an empty input");
        return std::nullopt;
    }
    // Words the analysis covers may go, so they lower the minimum but not the maximum. With 20
    // words in and none covered, 13 to 28 words pass; with 10 covered the minimum falls to 6.5, so
    // 7 are enough.
    const std::size_t removable = RestartDetection::coveredLength(analysis);
    // The counts are unsigned: the guard keeps a covered length above the word count from wrapping
    // round to a huge number.
    const double kept = inputCount > removable ? static_cast<double>(inputCount - removable) : 0.0;
    const double least = std::max(0.65 * kept, 1.0);
    if (least > static_cast<double>(outputCount))
        return fmt::format("{} words out, expected at least {}", outputCount, static_cast<long>(std::round(least)));
    const double most = 1.35 * static_cast<double>(inputCount) + 1.0;
    if (static_cast<double>(outputCount) > most)
        return fmt::format("{} words out, expected at most {}", outputCount, static_cast<long>(std::round(most)));
    // An added limit, as a plainly wrong result: an answer without spaces passes any word count.
    const std::size_t mostCharacters = 2 * characterCount(input) + extraCharacters;
    if (const std::size_t characters = characterCount(output); characters > mostCharacters)
        return fmt::format("{} characters out, expected at most {}", characters, mostCharacters);
    return std::nullopt;
}

std::optional<std::string> CleanupPostChecks::oneWordProblem(std::string_view input, std::string_view output,
                                                             const std::vector<std::string>& dictionaryTerms,
                                                             const std::vector<CleanupMishearing>& mishearings) {
    const std::vector<std::string> words = CleanupText::words(input);
    if (words.size() != 1) return std::nullopt;
    const auto folded = [](std::string_view text) {
        std::vector<std::string> kept;
        for (std::string& word : CleanupText::normalizedWords(text))
            if (!word.empty()) kept.push_back(std::move(word));
        return CleanupText::joined(kept, " ");
    };
    const std::vector<DictionaryRule> rules = DictionaryRules::parse(dictionaryTerms);
    const std::string said = folded(words.front());
    const std::string answer = folded(output);
    // Applying the dictionary to both sides lets an answer that already holds the replacement
    // match an input that still holds the spoken form.
    if (answer == said || folded(DictionaryRules::apply(output, rules)) == folded(DictionaryRules::apply(input, rules)))
        return std::nullopt;
    for (const CleanupMishearing& m : mishearings)
        if (folded(m.heard) == said && folded(m.meant) == answer) return std::nullopt;
    return std::string("a one-word dictation answered with other words");
}

PostCheckReport CleanupPostChecks::check(std::string_view input, std::string_view output,
                                         const TranscriptAnalysis& analysis,
                                         const std::vector<std::string>& dictionaryTerms,
                                         const std::vector<CleanupMishearing>& mishearings,
                                         QuestionMarkRule questionMarkRule, bool addsPunctuation,
                                         const std::optional<std::string>& alreadyWritten, bool recoversFromEcho,
                                         bool cutsAddedEnding) {
    const std::vector<std::string> meantWords = sideWords(mishearings, true);
    const std::vector<std::string> heardWords = sideWords(mishearings, false);
    const std::string trimmedInput = trimmingWhiteSpaceAndNewlines(input);
    // Control characters are removed first, as input handled unsafely: a NUL or escape in an answer would be typed.
    const std::string answer = removingControlCharacters(output);
    const PreambleStripper::Result stripped = PreambleStripper::strip(answer, std::string_view(trimmedInput));
    const std::string& text = stripped.text;

    if (alreadyWritten && recoversFromEcho) {
        if (const std::optional<std::size_t> end = echoEnd(text, trimmedInput, *alreadyWritten)) {
            std::string rest = text.substr(*end);
            std::size_t skip = 0;
            const std::vector<ByteRange> ranges = characterRanges(rest);
            while (skip < ranges.size() && isWhiteSpace(ranges[skip].of(rest))) ++skip;
            rest = skip == ranges.size() ? std::string() : rest.substr(ranges[skip].begin);
            if (DictationDelivery::meaningfulText(rest)) {
                // The remainder is judged afresh against the full input, with echo recovery off,
                // so a second echo is not cut but left to echoProblem. The ending cut stays
                // available, so one answer can be repaired twice, and its detail then starts with
                // both notes in the order of the cuts.
                PostCheckReport inner = check(input, rest, analysis, dictionaryTerms, mishearings, questionMarkRule,
                                              addsPunctuation, alreadyWritten, false, cutsAddedEnding);
                inner.detail = "echo stripped; " + inner.detail;
                inner.echoStripped = true;
                return inner;
            }
            // The answer held nothing meaningful beyond the repeated text, so there is no cleaned
            // transcript to test and the report is a rejection at once.
            return PostCheckReport{rest, PostCheckRejection::repeatedAlreadyWritten, "echo stripped; nothing left",
                                   true, false};
        }
    }

    if (cutsAddedEnding) {
        if (const std::optional<std::size_t> start = addedEndingStart(trimmedInput, text, meantWords)) {
            const std::size_t cutWords = CleanupText::words(std::string_view(text).substr(*start)).size();
            // Only the output is shortened; the analysis describes the input and stays valid. Both
            // repairs are off because the echo cut has had its turn, which ends the recursion
            // after at most two nested calls.
            PostCheckReport inner = check(input, text.substr(0, *start), analysis, dictionaryTerms, mishearings,
                                          questionMarkRule, addsPunctuation, alreadyWritten, false, false);
            inner.detail = fmt::format("added ending cut ({} word(s)); ", cutWords) + inner.detail;
            inner.addedEndingCut = true;
            return inner;
        }
    }

    std::vector<std::string> notes;
    if (stripped.removedFence) notes.emplace_back("fence stripped");
    if (stripped.removedPreamble) notes.emplace_back("preamble stripped");
    if (stripped.removedQuotes) notes.emplace_back("quotes stripped");

    // Nothing below sees an empty text, so an answer that was only packaging is rejected here,
    // whatever the input was.
    if (text.empty()) {
        notes.emplace_back("nothing left after stripping");
        return PostCheckReport{"", PostCheckRejection::length, joinedNotes(notes), false, false};
    }
    std::optional<PostCheckRejection> rejection;
    // The order decides which reason is reported when several tests would fail: an answered
    // question may also have an implausible length, but is reported as answered. Tests after the
    // first failure are not run, so the notes hold one finding at most.
    if (opensWithRefusal(text, trimmedInput)) {
        notes.emplace_back("output opens with a refusal phrase");
        rejection = PostCheckRejection::refusal;
    } else if (auto echo = echoProblem(trimmedInput, text, alreadyWritten)) {
        notes.push_back(std::move(*echo));
        rejection = PostCheckRejection::repeatedAlreadyWritten;
    } else if (auto question = questionProblem(trimmedInput, text, meantWords, questionMarkRule, addsPunctuation)) {
        notes.push_back(std::move(*question));
        rejection = PostCheckRejection::answeredInsteadOfCleaned;
    } else if (dropsListLine(trimmedInput, text)) {
        notes.emplace_back("the model dropped a list line");
        rejection = PostCheckRejection::droppedContent;
    } else if (auto missing = missingRequiredTokens(trimmedInput, text, analysis, dictionaryTerms, heardWords);
               !missing.empty()) {
        notes.push_back(fmt::format("{} required token(s) missing", missing.size()));
        rejection = PostCheckRejection::droppedContent;
    } else if (auto oneWord = oneWordProblem(trimmedInput, text, dictionaryTerms, mishearings)) {
        // An added test, as a garbled result: every other test lets "yes" through answered as "No.".
        notes.push_back(std::move(*oneWord));
        rejection = PostCheckRejection::answeredInsteadOfCleaned;
    } else if (auto length = lengthProblem(trimmedInput, text, analysis)) {
        notes.push_back(std::move(*length));
        rejection = PostCheckRejection::length;
    } else {
        notes.emplace_back("accepted");
    }
    // The text is returned even with a rejection set, so callers must look at the rejection before
    // using it.
    return PostCheckReport{text, rejection, joinedNotes(notes), false, false};
}

std::optional<PostCheckRejection> CleanupPostChecks::run(std::string_view output, std::string_view input) {
    // The arguments stand the other way round from check: output first, then input. Both are
    // string views, so swapping them would compile unnoticed.
    const TranscriptAnalysis analysis = RestartDetection::analyze(input, {}, 0);
    return check(input, output, analysis, {}, {}, QuestionMarkRule::openingWord, true, std::nullopt, true, true)
        .rejection;
}

} // namespace quillotte
