/*
 * Sends a text through the cleaning passes as one set of lines, then analyses the words that are
 * left. textPasses does the work on the text and run adds the analysis, so a caller without need
 * of the analysis can stop earlier. The word count from before the commands travels with the
 * words, because the analysis is told how many went missing. The mishearing filter stands apart
 * from these passes.
 */
#include "DictationCleanup/Passes/CleanupPrePass.h"

#include "DictationCleanup/Commands/SpokenCommands.h"
#include "DictationCleanup/Passes/RepeatCollapse.h"
#include "DictationCleanup/Passes/RestartDetection.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Text/CleanupText.h"

#include <string>
#include <unordered_set>

namespace quillotte {

PrePassWords CleanupPrePass::textPasses(std::string_view text, const std::vector<DictionaryRule>& rules,
                                        const SpokenCommandOptions& options) {
    CleanupLines spaced = CleanupLines::of(text);
    spaced.normalizeBlankLines();
    // Must be counted before the next statement, which moves the lines into the command pass.
    const std::size_t before = spaced.wordCount();
    SpokenCommandLines commands = SpokenCommands::applyToLines(std::move(spaced), options);
    // Changes the lines in place, and before the rules, so a doubling that a dictionary rule
    // writes is not taken for a stutter.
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
    // The net loss over all text passes: 12 words before and 9 after give 3. Should there be more
    // words after than before, the test yields 0 where the unsigned subtraction would wrap round.
    TranscriptAnalysis analysis =
        RestartDetection::analyze(all, words.scratchedWords, before > after ? before - after : 0);
    return PrePassResult{words.lines.text(), std::move(analysis), std::move(words.appliedCommands),
                         static_cast<std::int64_t>(words.collapsedWordCount)};
}

PrePassResult CleanupPrePass::run(std::string_view text, const CleanupContext& context,
                                  const SpokenCommandOptions& options) {
    // Parses the terms anew on each call; for many texts with one dictionary, parse once and use
    // the other overload.
    return run(text, DictionaryRules::parse(context.dictionaryTerms), options);
}

std::vector<CleanupMishearing> CleanupPrePass::relevantMishearings(const std::vector<CleanupMishearing>& mishearings,
                                                                   std::string_view text) {
    std::unordered_set<std::string> words;
    for (std::string& word : CleanupText::normalizedWords(text))
        if (!word.empty()) words.insert(std::move(word));
    std::vector<CleanupMishearing> kept;
    for (const CleanupMishearing& m : mishearings) {
        bool any = false;
        bool all = true;
        for (const std::string& word : CleanupText::normalizedWords(m.heard)) {
            if (word.empty()) continue;
            any = true;
            all = all && words.contains(word);
        }
        if (any && all) kept.push_back(m);
    }
    return kept;
}

} // namespace quillotte
