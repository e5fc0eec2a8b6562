#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillotte {

// What the About window shows, without Qt: the application's name, the
// version it was built as, and the acknowledgements text shipped beside the
// program (App/Resources/Acknowledgements.md). The sizes are points at
// reading scale 1.
struct AcknowledgementsModel {
    static constexpr std::string_view defaultAppName = "Quillotte";
    static constexpr std::string_view resourceName = "Acknowledgements.md";
    // Shown in place of the acknowledgements when the file is missing or
    // is not UTF-8. It names where the file comes from here: it is written
    // with the sources and installed with the program, no tool generates it.
    static constexpr std::string_view missingFileText = "The acknowledgements file is missing from this build.\n"
                                                        "\n"
                                                        "It is written in App/Resources/Acknowledgements.md\n"
                                                        "and installed with the program as a resource.";

    // The window's content size when it opens, and the least it asks for.
    static constexpr double windowWidth = 560;
    static constexpr double windowHeight = 480;
    static constexpr double minimumWidth = 520;
    static constexpr double minimumHeight = 420;
    // Around the header and the text.
    static constexpr double padding = 20;
    // Between the symbol and the header's texts, and between those texts.
    static constexpr double headerSpacing = 14;
    static constexpr double headerLineSpacing = 2;
    static constexpr double symbolSize = 30;
    static constexpr std::string_view symbolName = "waveform";

    std::string appName{defaultAppName};
    std::string versionLine;
    std::string text{missingFileText};

    // The model of this build: an empty name reads "Quillotte".
    static AcknowledgementsModel make(std::string_view appName, std::string_view version, std::string_view build,
                                      std::string text = std::string(missingFileText));
    // The About window's line, "Version 0.1.0 (build 7)"; an empty version
    // or build reads "0".
    static std::string makeVersionLine(std::string_view version, std::string_view build);
    // "0.1.0 (7)": the version text of the About pane (after "Version ") and
    // of the command line's --version; an empty version or build reads "0".
    static std::string appVersionText(std::string_view version, std::string_view build);
    // The whole file as it stands, or the missing-file text when it cannot
    // be read or is not UTF-8.
    static std::string readText(const std::filesystem::path& file);

    // The window's title: "About " and the name.
    std::string windowTitle() const;
    // The header read out as one element: the name, a comma and the version line.
    std::string headerAccessibleName() const;
};

} // namespace quillotte
