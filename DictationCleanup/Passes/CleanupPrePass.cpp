#include "DictationCleanup/Passes/CleanupPrePass.h"

#include "DictationCleanup/Commands/SpokenCommands.h"
#include "DictationCleanup/Passes/RepeatCollapse.h"
#include "DictationCleanup/Passes/RestartDetection.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Text/CleanupText.h"

namespace quillotte {

PrePassResult CleanupPrePass::run(std::string_view text, const std::vector<DictionaryRule>& rules,
                                  const SpokenCommandOptions& options) {
    const std::string spaced = CleanupText::normalizeSpacing(text);
    const std::size_t before = CleanupText::words(spaced).size();
    SpokenCommandResult commands = SpokenCommands::apply(spaced, options);
    const RepeatCollapseResult collapsed = RepeatCollapse::collapse(commands.text);
    std::string ruled = DictionaryRules::apply(collapsed.text, rules);
    const std::size_t after = CleanupText::words(ruled).size();
    TranscriptAnalysis analysis =
        RestartDetection::analyze(ruled, commands.scratchedWords, before > after ? before - after : 0);
    return PrePassResult{std::move(ruled), std::move(analysis), std::move(commands.applied),
                         collapsed.removedWordCount};
}

} // namespace quillotte
