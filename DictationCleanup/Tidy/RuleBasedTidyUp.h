#pragma once

#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCleanup/Rules/DictionaryRule.h"
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Cleanup/QuestionMarkRule.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Turns a raw transcript into text fit to insert without a language model:
// the shared pre-pass (spoken commands, repeats, dictionary), then fillers
// and abandoned clauses out, sentence starts and "I" capitalised, and a
// closing mark chosen by the writing kind. Code gets plain ASCII
// punctuation and no casing. Pure; any thread; never fails.
struct RuleBasedTidyUp {
    static std::string tidy(std::string_view text, AppCategory kind, const std::vector<DictionaryRule>& rules,
                            const SpokenCommandOptions& options, QuestionMarkRule questionMarkRule);
    // Reads the kind, the dictionary terms and the question-mark rule of the
    // context, with the standard command switches.
    static std::string tidy(std::string_view text, const CleanupContext& context);

    static std::string removeFillers(std::string_view text);
    static std::string removeRestarts(std::string_view text);
    static std::string fixCasing(std::string_view text);
    static std::string closeSentence(std::string_view text, AppCategory kind, QuestionMarkRule questionMarkRule);

    using WordPass = std::function<std::vector<std::string>(const std::vector<std::string>&)>;
    // Runs a word pass on each line's words; lines without words stay empty.
    static std::string mapWordsPerLine(std::string_view text, const WordPass& pass);

    static std::vector<std::string> removeFillerWords(const std::vector<std::string>& words);
    static std::vector<std::string> removeRestartWords(const std::vector<std::string>& words);
    static std::vector<std::string> fixCasingWords(const std::vector<std::string>& words);
    // Words that are never capitalised: paths, identifiers, inner capitals,
    // command-line flags.
    static bool keepsCase(std::string_view word);
    static bool isFillerWord(std::string_view normalizedWord);
};

} // namespace quillotte
