#pragma once

#include "DictationCleanup/Commands/SpokenCommandName.h"

#include <string>
#include <vector>

namespace quillotte {

// What carrying out the spoken commands of one dictation gives.
struct SpokenCommandResult {
    // The dictation with the commands carried out and their words removed.
    std::string text;
    // Every command recognised, in the order said, also those that changed
    // nothing.
    std::vector<SpokenCommandName> applied;
    // Words the scratch commands removed and no later undo put back, as
    // written.
    std::vector<std::string> scratchedWords;

    friend bool operator==(const SpokenCommandResult&, const SpokenCommandResult&) = default;
};

} // namespace quillotte
