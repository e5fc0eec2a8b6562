#pragma once

#include "DictationCleanup/ModelCleanup/CleanupAnswerContentChecks.h"
#include "DictationCleanup/ModelCleanup/CleanupAnswerCuts.h"
#include "DictationCleanup/ModelCleanup/PostCheckReport.h"
#include "DictationCleanup/Passes/CleanupQuestionTests.h"
#include "DictationCleanup/Passes/TranscriptAnalysis.h"
#include "DictationCore/Cleanup/CleanupMishearing.h"
#include "DictationCore/Cleanup/QuestionMarkRule.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillotte {

// Decides whether a language model's clean-up answer may stand in for the
// pre-passed transcript: it repairs what it safely can (packaging, an echo of
// the text before the cursor, an ending past the speaker's last word), then
// tests for a refusal, an echo, an answered or invented question, dropped
// list lines, missing numbers and names, a one-word dictation answered with
// something else and an implausible length, in that order. Control
// characters (NUL among them) are removed from the answer first. Pure; any
// thread; the tables are built on first use.
//
// "The input" is the trimmed pre-passed transcript, "the output" the model's
// answer, "the meant words" the normalised words of the mishearings' meant
// sides. The question, refusal and content tests and the echo and
// added-ending cuts are those of CleanupQuestionTests (which the rule-based
// tidy-up shares), CleanupAnswerContentChecks and CleanupAnswerCuts,
// reachable through this type too.
struct CleanupPostChecks : CleanupQuestionTests, CleanupAnswerContentChecks, CleanupAnswerCuts {
    static PostCheckReport check(std::string_view input, std::string_view output, const TranscriptAnalysis& analysis,
                                 const std::vector<std::string>& dictionaryTerms,
                                 const std::vector<CleanupMishearing>& mishearings, QuestionMarkRule questionMarkRule,
                                 bool addsPunctuation, const std::optional<std::string>& alreadyWritten,
                                 bool recoversFromEcho, bool cutsAddedEnding);
    // check with the analysis of the input and every default: no dictionary,
    // no mishearings, opening-word questions, punctuation on, nothing before
    // the cursor, both repairs on.
    static std::optional<PostCheckRejection> run(std::string_view output, std::string_view input);

    // Lines that begin (after spaces and tabs) with "• " or with one to three
    // number characters and ". ".
    static std::size_t listLineCount(std::string_view text);
    static bool dropsListLine(std::string_view input, std::string_view output);
    // The input's numbers, names and dictionary terms the output lacks. A
    // token counts as kept only where it stands as a whole token in the
    // output ("5" is not kept by "15").
    static std::vector<std::string> missingRequiredTokens(std::string_view input, std::string_view output,
                                                          const TranscriptAnalysis& analysis,
                                                          const std::vector<std::string>& dictionaryTerms,
                                                          const std::vector<std::string>& heardWords);
    // Words out against words in, and characters: at most twice the input's
    // characters and 20 more, since a single word can be any length.
    static std::optional<std::string> lengthProblem(std::string_view input, std::string_view output,
                                                    const TranscriptAnalysis& analysis);
    static constexpr std::size_t extraCharacters = 20;
    // A one-word dictation is the word itself, cleaned: the answer's words,
    // lower-cased and without punctuation, are the input word's, those of its
    // dictionary replacement, or a mishearing's meant side for it. Any other
    // answer ("yes" answered "No.") is refused; none for a longer input.
    static std::optional<std::string> oneWordProblem(std::string_view input, std::string_view output,
                                                     const std::vector<std::string>& dictionaryTerms,
                                                     const std::vector<CleanupMishearing>& mishearings);
    // Whether `text` holds `token` as a whole token, both lower-cased: a
    // token that starts or ends with a letter does not run on into a letter
    // there, one that starts or ends with a digit not into a digit or a
    // decimal mark and digit ("5" is not held by "15" or "1.5", "Ada" not by
    // "Adams", but "8" is by "k8s"). The empty token is always held.
    static bool containsToken(std::string_view text, std::string_view token);
};

} // namespace quillotte
