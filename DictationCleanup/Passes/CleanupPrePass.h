#pragma once

#include "DictationCleanup/Commands/SpokenCommandName.h"
#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCleanup/Passes/TranscriptAnalysis.h"
#include "DictationCleanup/Rules/DictionaryRule.h"

#include <cstddef>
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
    std::size_t collapsedWordCount = 0;

    friend bool operator==(const PrePassResult&, const PrePassResult&) = default;
};

// The model-free passes every clean-up runs first, in one fixed order:
// spacing, spoken commands, repeat collapse, dictionary rules, then the
// analysis of fillers and restarts. Pure; any thread.
struct CleanupPrePass {
    static PrePassResult run(std::string_view text, const std::vector<DictionaryRule>& rules,
                             const SpokenCommandOptions& options);
};

} // namespace quillotte
