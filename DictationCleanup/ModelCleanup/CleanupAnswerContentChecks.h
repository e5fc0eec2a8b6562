#pragma once

#include "DictationCore/Cleanup/QuestionMarkRule.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillotte {

// The question, refusal and content tests of the clean-up answer checks:
// whether a language model's answer refuses, answers or invents a question,
// or brings in content words the speaker did not say. Pure; any thread; the
// tables are built on first use. "The meant words" are the normalised words
// of the mishearings' meant sides.
struct CleanupAnswerContentChecks {
    static const std::unordered_set<std::string>& leadInWords();
    static const std::vector<std::string>& refusalOpenings();
    static constexpr double inventedContentRatio = 0.34;

    // The trimmed, lower-cased text begins with a refusal opening.
    static bool opensWithRefusal(std::string_view text);
    // The same, except that an opening the speaker dictated at the start of
    // the input (after lead-in words) is the speaker's own and no refusal.
    static bool opensWithRefusal(std::string_view text, std::string_view input);
    // The last character, after trailing white space, closing marks and
    // emoji, is "?".
    static bool endsWithQuestionMark(std::string_view text);
    static bool hasEmojiPresentation(std::string_view character);
    // The word trimmed of punctuation, lower-cased, "’" as "'", split at "-".
    static std::vector<std::string> wordPieces(std::string_view word);
    // The output's closing question is made of the speaker's last words.
    static bool questionComesFromInput(std::string_view input, std::string_view output,
                                       const std::vector<std::string>& meantWords);
    // Content words of the output that neither the input nor a mishearing's
    // meant side accounts for, repeats kept.
    static std::vector<std::string> inventedContentWords(std::string_view input, std::string_view output,
                                                         const std::vector<std::string>& meantWords);
    static std::optional<std::string> questionProblem(std::string_view input, std::string_view output,
                                                      const std::vector<std::string>& meantWords,
                                                      QuestionMarkRule questionMarkRule, bool addsPunctuation);
};

} // namespace quillotte
