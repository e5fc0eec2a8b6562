#pragma once

#include "DictationCleanup/Commands/SpokenCommandName.h"
#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCleanup/Commands/SpokenCommandResult.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Carries out the spoken commands inside one transcript: layout, spoken
// punctuation, the scratch commands, capitalise that and undo. A command is
// recognised only as whole words, and only where its neighbours do not show
// the words used in an ordinary sentence ("the new line manager", "a grace
// period of two weeks"). Pure; any thread.
struct SpokenCommands {
    static SpokenCommandResult apply(std::string_view text, const SpokenCommandOptions& options);

    struct Recognised {
        SpokenCommandName name;
        std::size_t length = 1;
        friend bool operator==(const Recognised&, const Recognised&) = default;
    };

    // The command that starts at token `index` of one line, if any.
    // `previousWord` is the comparison form of the word before it (none at
    // the start); undo needs something to take back.
    static std::optional<Recognised> recognise(const std::vector<std::string>& tokens, std::size_t index,
                                               const std::optional<std::string>& previousWord,
                                               const SpokenCommandOptions& options, bool reversalStackEmpty);

    // The 39 words before "period" (and "full stop") that make it a noun.
    static bool isPeriodNounLead(std::string_view word);
};

} // namespace quillotte
