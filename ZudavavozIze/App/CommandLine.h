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

    // The speech engines --engine accepts, in the order the help lists them.
    static const std::vector<std::string_view>& speechEngines();
    // The texts --help and --version print to standard output.
    static std::string helpText();
    static std::string versionText();
    // The two usage lines, printed after an error on standard error.
    static std::string usageText();
};

} // namespace quillotte
