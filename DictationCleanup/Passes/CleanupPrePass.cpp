#include "DictationCleanup/Passes/CleanupPrePass.h"

#include "DictationCleanup/Commands/SpokenCommands.h"
#include "DictationCleanup/Passes/RepeatCollapse.h"
#include "DictationCleanup/Passes/RestartDetection.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Text/CleanupText.h"

namespace quillotte {

PrePassWords CleanupPrePass::textPasses(std::string_view text, const std::vector<DictionaryRule>& rules,
                                        const SpokenCommandOptions& options) {
    CleanupLines spaced = CleanupLines::of(text);
    spaced.normalizeBlankLines();
    const std::size_t before = spaced.wordCount();
    SpokenCommandLines commands = SpokenCommands::applyToLines(std::move(spaced), options);
    const std::size_t collapsed = RepeatCollapse::collapseLines(commands.lines);
    DictionaryRules::applyToLines(commands.lines, rules);
    return PrePassWords{std::move(commands.lines), std::move(commands.applied), std::move(commands.scratchedWords),
                        collapsed, before};
}

PrePassResult CleanupPrePass::run(std::string_view text, const std::vector<DictionaryRule>& rules,
                                  const SpokenCommandOptions& options) {
    PrePassWords words = textPasses(text, rules, options);
    const CleanupLine all = words.lines.allWords();
    const std::size_t after = all.size();
    const std::size_t before = words.wordCountBefore;
    TranscriptAnalysis analysis =
        RestartDetection::analyze(all, words.scratchedWords, before > after ? before - after : 0);
    return PrePassResult{words.lines.text(), std::move(analysis), std::move(words.appliedCommands),
                         words.collapsedWordCount};
}

} // namespace quillotte
