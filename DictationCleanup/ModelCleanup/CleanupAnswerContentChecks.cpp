/*
 * Judges whether a model's answer is still the speaker's text, using word comparisons alone and no
 * model. The checks look for an answer that opens like a refusal, a question that lost its mark, a
 * statement that turned into a shorter question, and content words the speaker never said. Each
 * compares the answer with the dictation, after lowercasing and trimming punctuation, so that
 * ordinary tidying does not count as a change. The functions keep no state besides constant word
 * tables, so they can be called in any order.
 */
#include "DictationCleanup/ModelCleanup/CleanupAnswerContentChecks.h"

#include "DictationCleanup/ModelCleanup/CleanupPostChecks.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Utf8.h"

#include <fmt/format.h>

#include <algorithm>

namespace quillotte {
namespace {

// Strict test: after trimming white space the very last byte must be a question mark. A question
// inside closing quotes fails here but passes endsWithQuestionMark, which looks past them.
bool asks(std::string_view text) {
    const std::string trimmed = trimmingWhiteSpaceAndNewlines(text);
    return !trimmed.empty() && trimmed.back() == '?';
}

// Brings the meant words into the lowercase, punctuation-free form of the words they are compared
// with, so that "Kubernetes," in the list covers "kubernetes" in the text.
std::unordered_set<std::string> meantSet(const std::vector<std::string>& meantWords) {
    std::unordered_set<std::string> set;
    for (const std::string& word : meantWords)
        set.insert(CleanupText::lowercased(CleanupText::trimmingPunctuation(word)));
    return set;
}

// The word without apostrophes, for comparing "i'm" with "im".
std::string withoutApostrophes(std::string_view word) {
    std::string out;
    for (UnicodeScalar scalar : decodeScalars(word))
        if (!isApostropheLike(scalar)) appendScalar(out, scalar);
    return out;
}

std::vector<std::string> comparableWords(std::string_view text) {
    std::vector<std::string> words;
    for (const std::string& word : CleanupText::normalizedWords(text)) {
        std::string bare = withoutApostrophes(word);
        if (!bare.empty()) words.push_back(std::move(bare));
    }
    return words;
}

} // namespace

// Fillers that may precede the real opening of a dictation. They are compared with the output of
// comparableWords, so entries must be lowercase and free of apostrophes.
const std::unordered_set<std::string>& CleanupAnswerContentChecks::leadInWords() {
    static const std::unordered_set<std::string> words{"um",   "uh",    "erm",  "uhm",      "hmm",      "so",
                                                       "ok",   "okay",  "well", "hey",      "and",      "but",
                                                       "like", "right", "yeah", "actually", "basically"};
    return words;
}

// Matched as plain prefixes of lowercased text, so entries must be lowercase. The first match in
// list order is the phrase that the two-argument opensWithRefusal looks for in the dictation.
const std::vector<std::string>& CleanupAnswerContentChecks::refusalOpenings() {
    static const std::vector<std::string> openings{"sorry",        "i'm sorry",   "i am sorry",       "i can't",
                                                   "i cannot",     "i can not",   "i won't",          "i will not",
                                                   "i'm unable",   "i am unable", "i'm not able",     "i am not able",
                                                   "i'm afraid",   "as an ai",    "unfortunately, i", "i do not",
                                                   "i don't have", "i apologize", "i apologise"};
    return openings;
}

bool CleanupAnswerContentChecks::opensWithRefusal(std::string_view text) {
    const std::string lower = CleanupText::lowercased(trimmingWhiteSpaceAndNewlines(text));
    for (const std::string& opening : refusalOpenings())
        if (lower.starts_with(opening)) return true;
    return false;
}

bool CleanupAnswerContentChecks::opensWithRefusal(std::string_view text, std::string_view input) {
    const std::string lower = CleanupText::lowercased(trimmingWhiteSpaceAndNewlines(text));
    const std::string* found = nullptr;
    for (const std::string& opening : refusalOpenings()) {
        if (lower.starts_with(opening)) {
            found = &opening;
            break;
        }
    }
    if (!found) return false;
    // A dictation that itself opens with "sorry" or "I can't" is cleaned, not refused, as a plainly wrong result:
    // "sorry i missed your call" would always be taken for a refusal and never cleaned.
    const std::vector<std::string> phrase = comparableWords(*found);
    std::vector<std::string> spoken = comparableWords(input);
    std::size_t first = 0;
    while (first < spoken.size() && leadInWords().contains(spoken[first])) ++first;
    // Too few spoken words are left to hold the phrase, so the speaker did not say it. The test
    // also keeps std::equal below from reading past the end, and makes an empty dictation count as
    // refused.
    if (spoken.size() - first < phrase.size()) return true;
    return !std::equal(phrase.begin(), phrase.end(), spoken.begin() + static_cast<std::ptrdiff_t>(first));
}

// U+FE0F is the variation selector that asks for emoji style, so a heart that is plain text by
// default counts once the selector follows it. The qualified call is needed because this member's
// name hides the free function.
bool CleanupAnswerContentChecks::hasEmojiPresentation(std::string_view character) {
    for (UnicodeScalar scalar : decodeScalars(character))
        if (quillotte::hasEmojiPresentation(scalar) || scalar == 0xFE0F) return true;
    return false;
}

bool CleanupAnswerContentChecks::endsWithQuestionMark(std::string_view text) {
    static const std::unordered_set<std::string_view> closing{"\"", "'", ")", "]", "}", "\u2019", "\u201D", "\u00BB"};
    // Walks back by whole user-visible characters, not bytes, so an emoji built from several
    // scalars is skipped as one unit. Text such as a quoted question followed by a space and a
    // smiley still yields the question mark.
    const std::vector<ByteRange> ranges = characterRanges(text);
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        const std::string_view character = it->of(text);
        if (isWhiteSpace(character) || closing.contains(character) || hasEmojiPresentation(character)) continue;
        const std::optional<UnicodeScalar> first = firstScalar(character);
        // The limit of 128 matters because Unicode gives the ASCII digits, "#" and "*" the Emoji
        // property. Without it "is it 5" would have its final digit skipped as if it were
        // decoration.
        if (first && *first >= 128 && hasEmojiProperty(*first)) continue;
        return character == "?";
    }
    return false;
}

std::vector<std::string> CleanupAnswerContentChecks::wordPieces(std::string_view word) {
    std::string lower = CleanupText::lowercased(CleanupText::trimmingPunctuation(word));
    std::string normalised;
    for (std::size_t i = 0; i < lower.size();) {
        // The curly apostrophe takes three bytes in UTF-8, hence the step of three. Near the end
        // of the string compare sees fewer bytes and simply reports a difference.
        if (lower.compare(i, 3, "\u2019") == 0) {
            normalised += '\'';
            i += 3;
        } else {
            normalised += lower[i++];
        }
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Splits at hyphens and drops empty parts: "Well--known" gives "well" and "known". When start
    // equals the size, one last pass finds nothing and moves start beyond it, which ends the loop.
    while (start <= normalised.size()) {
        std::size_t end = normalised.find('-', start);
        if (end == std::string::npos) end = normalised.size();
        if (end > start) pieces.push_back(normalised.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Looks for the words of the output's last sentence near the end of the input, in the same order.
// A match means the speaker did ask this, and the model merely dropped the words before it.
bool CleanupAnswerContentChecks::questionComesFromInput(std::string_view input, std::string_view output,
                                                        const std::vector<std::string>& meantWords) {
    const std::vector<std::string> outputWords = CleanupText::words(output);
    std::size_t questionStart = 0;
    // Runs from the second-last word down to the first. The last word is left out because its own
    // mark closes the question. In "It is late. Can we go?" the scan stops at "late.", index 2, so
    // the question starts at index 3.
    for (std::size_t k = outputWords.size(); k-- > 1;) {
        const std::size_t index = k - 1;
        const std::optional<std::string> mark = CleanupText::trimmedPunctuation(outputWords[index]);
        if (mark && CleanupText::sentenceEnders().contains(*mark)) {
            questionStart = index + 1;
            break;
        }
    }
    const std::unordered_set<std::string> meant = meantSet(meantWords);
    std::vector<std::string> question;
    for (std::size_t i = questionStart; i < outputWords.size(); ++i)
        for (std::string& piece : wordPieces(outputWords[i]))
            if (!hasNumberCharacter(piece) && !meant.contains(piece)) question.push_back(std::move(piece));
    // Numbers and meant words are not required to appear in the input. If nothing else remains
    // there is no evidence that the speaker asked this, so the answer is no.
    if (question.empty()) return false;
    std::vector<std::string> inputTexts;
    for (const std::string& word : CleanupText::words(input))
        for (std::string& piece : wordPieces(word)) inputTexts.push_back(std::move(piece));
    // Three question words allow a window of 10 pieces, which leaves room for fillers and repeats.
    // With 30 input pieces the search covers positions 20 to 29, so a match far from the end does
    // not count.
    const std::size_t window = std::min(inputTexts.size(), 2 * question.size() + 4);
    const std::size_t windowStart = inputTexts.size() - window;
    // The position only moves down, so each question word needs its own occurrence, before that of
    // the word following it. For "it is late so um can we go" the matches are "go" at 7, "we" at 6
    // and "can" at 5.
    std::size_t end = inputTexts.size(); // search before this position
    for (auto it = question.rbegin(); it != question.rend(); ++it) {
        bool found = false;
        while (end > windowStart) {
            --end;
            if (inputTexts[end] == *it) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

std::vector<std::string> CleanupAnswerContentChecks::inventedContentWords(std::string_view input,
                                                                          std::string_view output,
                                                                          const std::vector<std::string>& meantWords) {
    const std::vector<std::string> inputWords = CleanupText::contentWords(input);
    const std::unordered_set<std::string> inputSet(inputWords.begin(), inputWords.end());
    const std::unordered_set<std::string> meant = meantSet(meantWords);
    std::vector<std::string> invented;
    for (std::string& word : CleanupText::nonNumericContentWords(output)) {
        if (inputSet.contains(word) || meant.contains(word)) continue;
        // A word counts as known if it extends an input word or is the start of one, so "schedule"
        // covers "scheduled" and the reverse. This compares prefixes, not stems: "written" is
        // still new when only "write" was spoken.
        const bool related = std::any_of(inputWords.begin(), inputWords.end(), [&word](const std::string& known) {
            return word.starts_with(known) || known.starts_with(word);
        });
        if (!related) invented.push_back(std::move(word));
    }
    return invented;
}

// Returns the first problem found as text, or an empty optional if the answer may stand. The
// question tests come before the count of invented words, so their message wins when both apply.
std::optional<std::string> CleanupAnswerContentChecks::questionProblem(std::string_view input, std::string_view output,
                                                                       const std::vector<std::string>& meantWords,
                                                                       QuestionMarkRule questionMarkRule,
                                                                       bool addsPunctuation) {
    const std::size_t inputCount = CleanupText::words(input).size();
    const std::size_t outputCount = CleanupText::words(output).size();
    const bool inputAsks = asks(input);
    const bool outputAsks = asks(output);
    const bool inputIsQuestion = inputAsks || CleanupPostChecks::isQuestion(input);
    // The cheap conditions come first, and the word search runs only if they hold. For "send her
    // the notes from monday" answered by "Which notes?", 2 words against 6, "notes" is found but
    // no "which" precedes it, so the answer is reported.
    const auto shorterQuestion = [&] {
        return !inputIsQuestion && outputAsks && outputCount < inputCount &&
               !questionComesFromInput(input, output, meantWords);
    };
    if (questionMarkRule == QuestionMarkRule::openingWord) {
        if (inputIsQuestion && !outputAsks) return std::string("input is a question, output is not");
        if (shorterQuestion()) return std::string("a statement became a shorter question");
    } else {
        // Under the other rules only a mark the input already carries must survive, and it may
        // stand anywhere in the output. With punctuation switched off its loss is accepted.
        if (addsPunctuation && endsWithQuestionMark(input) && output.find('?') == std::string_view::npos)
            return std::string("input ends in a question mark, output has none");
        if (shorterQuestion()) return std::string("a statement became a shorter question");
    }
    // Tested whatever the output's length, as lost words: a model that
    // follows a dictated instruction ("write a haiku about autumn") answers at
    // length, and the length bound alone lets such an answer replace the
    // speaker's words.
    const std::vector<std::string> invented = inventedContentWords(input, output, meantWords);
    const std::size_t m = CleanupText::nonNumericContentWords(output).size();
    // A single new word is tolerated however short the output is, and a share exactly at the limit
    // passes as well. The percentage in the message is cut, not rounded: 3 new words out of 8 give
    // 0.375 and print as 37%.
    if (m > 0 && invented.size() >= 2) {
        const double ratio = static_cast<double>(invented.size()) / static_cast<double>(m);
        if (ratio > inventedContentRatio)
            return fmt::format("output invents {} content word(s), {}% of its content", invented.size(),
                               static_cast<long>(ratio * 100.0));
    }
    return std::nullopt;
}

} // namespace quillotte
