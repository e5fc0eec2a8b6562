/*
 * Reduces an utterance to a bare lower-case phrase and looks it up whole in a fixed table, so a
 * command inside a longer sentence matches nothing.
 */
#include "DictationCleanup/Commands/StandaloneCommand.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Trimming.h"

#include <unordered_map>

namespace quillotte {

std::string StandaloneCommands::normalizedUtterance(std::string_view text) {
    std::string out = trimmingWhiteSpaceAndNewlines(lowercased(text));
    while (!out.empty() && (out.back() == '.' || out.back() == '!' || out.back() == '?' || out.back() == ',')) {
        out.pop_back();
        // Trims again after each mark so that spaced marks go too: "Undo that. !" becomes "undo
        // that." and then "undo that". Marks alone end up empty and match no phrase.
        out = trimmingWhiteSpaceAndNewlines(out);
    }
    return out;
}

std::optional<StandaloneCommand> StandaloneCommands::match(std::string_view utterance) {
    static const std::unordered_map<std::string, StandaloneCommand> phrases{
        {"capitalise that", StandaloneCommand::capitaliseThat},
        {"capitalize that", StandaloneCommand::capitaliseThat},
        {"delete that", StandaloneCommand::deleteThat},
        {"undo", StandaloneCommand::undo},
        {"undo that", StandaloneCommand::undo},
    };
    const auto found = phrases.find(normalizedUtterance(utterance));
    if (found == phrases.end()) return std::nullopt;
    return found->second;
}

} // namespace quillotte
