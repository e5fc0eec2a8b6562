#pragma once

#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCore/Cleanup/CleanupContext.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// What the clean-up of one dictation is told, built the same way wherever a
// dictation is cleaned: by the session and by the command-line tidy tool, so
// the tool runs exactly the clean-up the application runs. Pure; any thread.
struct DictationCleanupContext {
    struct Input {
        AppCategory kind = AppCategory::prose;
        std::vector<std::string> dictionaryTerms;
        bool addsPunctuation = true;
        // The speech engine writes its own marks: its question marks are
        // trusted. Without them a question is told by how it opens.
        bool transcriptHasPunctuation = false;
        std::optional<std::string> targetBundleIdentifier;
        std::vector<CleanupMishearing> mishearings;
        std::vector<std::string> disabledBuiltInRules;
        std::vector<std::string> ownRules;
        std::optional<std::string> alreadyWritten;
    };

    static constexpr int tokenBudget = 4096;

    static CleanupContext make(Input input);
    // Not `questionMark` always: the pocketsphinx recogniser that stands in here writes no marks, so no
    // question of its transcripts would ever end in one.
    static QuestionMarkRule questionMarkRule(bool transcriptHasPunctuation) {
        return transcriptHasPunctuation ? QuestionMarkRule::questionMark : QuestionMarkRule::openingWord;
    }
    // The spoken-command switches the application's clean-up engines obey:
    // every command, those said on their own included.
    static constexpr SpokenCommandOptions commandOptions() {
        return SpokenCommandOptions::standard().withStandaloneCommands(true);
    }
};

} // namespace quillotte
