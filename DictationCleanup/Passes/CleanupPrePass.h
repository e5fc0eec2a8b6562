#pragma once

#include "DictationCleanup/Commands/SpokenCommandName.h"
#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCleanup/Passes/TranscriptAnalysis.h"
#include "DictationCleanup/Rules/DictionaryRule.h"
#include "DictationCleanup/Text/CleanupLines.h"
#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Cleanup/CleanupMishearing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

struct PrePassResult {
    // The text after the dictionary rules.
    std::string textForModel;
    TranscriptAnalysis analysis;
    std::vector<SpokenCommandName> appliedCommands;
    // Words the repeat collapse dropped.
    std::int64_t collapsedWordCount = 0;

    friend bool operator==(const PrePassResult&, const PrePassResult&) = default;
};

// The words after the text passes of the pre-pass, before any analysis.
struct PrePassWords {
    CleanupLines lines;
    std::vector<SpokenCommandName> appliedCommands;
    std::vector<std::string> scratchedWords;
    std::size_t collapsedWordCount = 0;
    // Words before the spoken commands ran.
    std::size_t wordCountBefore = 0;
};

// The model-free passes every clean-up runs first, in one fixed order:
// spacing, spoken commands, repeat collapse, dictionary rules, then the
// analysis of fillers and restarts. Pure; any thread.
struct CleanupPrePass {
    static PrePassResult run(std::string_view text, const std::vector<DictionaryRule>& rules,
                             const SpokenCommandOptions& options);
    // The same with the rules parsed from the context's dictionary terms.
    static PrePassResult run(std::string_view text, const CleanupContext& context, const SpokenCommandOptions& options);
    // The mishearings, in order, whose heard words all occur among the
    // text's words (in any order); one without a heard word never does.
    static std::vector<CleanupMishearing> relevantMishearings(const std::vector<CleanupMishearing>& mishearings,
                                                              std::string_view text);
    // The text passes alone, handing their words on: what the rule-based
    // tidy-up goes on with, which reads no analysis.
    static PrePassWords textPasses(std::string_view text, const std::vector<DictionaryRule>& rules,
                                   const SpokenCommandOptions& options);
};

} // namespace quillotte
