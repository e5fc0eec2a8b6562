#pragma once

#include "ZudavavozIze/App/DictateFileRoad.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// What the program's arguments ask for. Options take their value as the
// next argument or after "=" (`--kind email`, `--kind=email`); an option
// given twice is refused rather than one of the two silently winning.
struct CommandLine {
    enum class Action { runApplication, dictateFile, showHelp, showVersion, fail };

    Action action = Action::runApplication;
    std::optional<DictateFileRequest> request;
    // Open the settings window (of the copy already running, or of this one).
    bool showsSettings = false;
    // Why the arguments were refused, in words for standard error.
    std::string error;

    // The arguments after the program's name.
    static CommandLine parse(const std::vector<std::string_view>& arguments);

    // The names of the speech engines --engine takes, in the order the help
    // lists them ("pocketsphinx", "whisper"); the stored identifiers are
    // taken too, and the request carries the identifier.
    static const std::vector<std::string_view>& speechEngines();
    // The texts --help and --version print to standard output. The Whisper
    // engine is described by its model: the variant's name (empty: a model
    // whose name is not known), none when no model is on this computer.
    static std::string helpText(const std::optional<std::string>& whisperModel = std::nullopt);
    static std::string versionText();
    // The two usage lines, printed after an error on standard error.
    static std::string usageText();
};

} // namespace quillotte
