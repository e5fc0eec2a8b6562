#pragma once

#include "DictationCleanup/Commands/SpokenCommandName.h"
#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCleanup/Commands/SpokenCommandResult.h"
#include "DictationCleanup/Text/CleanupLines.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// What carrying out the commands on words gives: SpokenCommandResult with
// the words kept for the next pass.
struct SpokenCommandLines {
    CleanupLines lines;
    std::vector<SpokenCommandName> applied;
    std::vector<std::string> scratchedWords;
};

// Carries out the spoken commands inside one transcript: layout, spoken
// punctuation, the scratch commands, capitalise that and undo. A command is
// recognised only as whole words, and only where its neighbours do not show
// the words used in an ordinary sentence ("the new line manager", "a grace
// period of two weeks", "never mind the cost", "we tend to forget that").
// Where the word lists leave "period" or a scratch phrase open, the words
// stay the speaker's unless the evidence says command: the sentence's shape
// ("the test period went well", "my parents forget that", "she wore period
// dress", "their new line", "no need to pay me back forget it we're square")
// and the word model of CommandWordModel, when there is one, which says
// whether the sentence goes on through them ("the reporting period", "we
// often forget that") and whether the phrase before has its noun ("from
// the ming period", but "i attached the invoice period"). Before "we" or
// "they" and its verb, which the word lists leave a word, "period" is the
// full stop where the words before end a clause and the model finds no noun
// there ("the venue is booked period we still need..."). A scratch removes
// back to the start of the clause or sentence it stands in: a mark, a
// "period" kept as a word, a joiner with its subject
// ("and they", "but i'm"), or a subject after a word that could end a
// sentence ("...tomorrow morning we need them"). Pure; any thread.
struct SpokenCommands {
    static SpokenCommandResult apply(std::string_view text, const SpokenCommandOptions& options);
    // The same on words whose comparison forms are known; the result's lines
    // have their blank lines tidied as the text's spacing would be.
    static SpokenCommandLines applyToLines(CleanupLines lines, const SpokenCommandOptions& options);

    struct Recognised {
        SpokenCommandName name;
        std::size_t length = 1;
        friend bool operator==(const Recognised&, const Recognised&) = default;
    };

    // The command that starts at token `index` of one line, if any, by the
    // word lists alone.
    // `previousWord` is the comparison form of the word before it (none at
    // the start); undo needs something to take back.
    static std::optional<Recognised> recognise(const std::vector<std::string>& tokens, std::size_t index,
                                               const std::optional<std::string>& previousWord,
                                               const SpokenCommandOptions& options, bool reversalStackEmpty);
    static std::optional<Recognised> recognise(const CleanupLine& tokens, std::size_t index,
                                               const std::string* previousWord, const SpokenCommandOptions& options,
                                               bool reversalStackEmpty);

    // The 39 words before "period" (and "full stop") that make it a noun.
    static bool isPeriodNounLead(std::string_view word);
};

} // namespace quillotte
