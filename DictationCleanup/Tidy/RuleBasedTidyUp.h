#pragma once

#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCleanup/Rules/DictionaryRule.h"
#include "DictationCleanup/Text/CleanupLines.h"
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
// and abandoned words out, capitals for sentence starts, "I" and its
// contractions, days, months and titles, and a closing mark chosen by the
// writing kind. Code gets plain ASCII punctuation and no casing. The passes
// hand the words on to each other, each word's comparison form worked out
// once. Pure; any thread; never fails.
struct RuleBasedTidyUp {
    static std::string tidy(std::string_view text, AppCategory kind, const std::vector<DictionaryRule>& rules,
                            const SpokenCommandOptions& options, QuestionMarkRule questionMarkRule);
    // Reads the kind, the dictionary terms and the question-mark rule of the
    // context, with the standard command switches.
    static std::string tidy(std::string_view text, const CleanupContext& context);

    static std::string removeFillers(std::string_view text);
    static std::string removeRestarts(std::string_view text);
    static std::string fixCasing(std::string_view text);
    // The text comes back with its words joined by single spaces.
    static std::string closeSentence(std::string_view text, AppCategory kind, QuestionMarkRule questionMarkRule);

    using WordPass = std::function<CleanupLine(CleanupLine)>;
    // Runs a word pass on each line's words; lines without words stay empty.
    static std::string mapWordsPerLine(std::string_view text, const WordPass& pass);
    static void mapWordsPerLine(CleanupLines& lines, const WordPass& pass);

    static CleanupLine removeFillerWords(CleanupLine words);
    static CleanupLine removeRestartWords(CleanupLine words);
    static CleanupLine fixCasingWords(CleanupLine words);
    // Closes the last sentence with the kind's mark: a question mark when
    // that sentence (or what follows its last comma) opens like a question.
    // No mark after "!", "?", an ellipsis, or after a dictation that is only
    // snippets. With the opening-word rule a full stop that ends a sentence
    // opening like a yes-or-no question ("did you see it period") becomes a
    // question mark: the spoken commands have no question mark, and the
    // recogniser here (pocketsphinx) writes none of its own where the Mac's
    // writes them.
    static void closeLines(CleanupLines& lines, AppCategory kind, QuestionMarkRule questionMarkRule);

    // Words that are never capitalised: paths, identifiers, inner capitals,
    // command-line flags.
    static bool keepsCase(std::string_view word);
    static bool isFillerWord(std::string_view normalizedWord);
    // The word ends in ".", "!" or "?", and a full stop is not that of an
    // abbreviation ("p.m.", "e.g.", "Dr.").
    static bool endsSentence(const CleanupWord& word);
};

} // namespace quillotte
