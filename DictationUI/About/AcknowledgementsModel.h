#pragma once

#include "DictationUI/About/Acknowledgements.h"

#include <span>
#include <string>
#include <string_view>

namespace quillotte {

// What the About window shows, without Qt: the application's name and the
// version it was built as, the sentence that dictation stays on this
// computer, and the third-party components with their licences. The sizes
// are points at reading scale 1; the view grows the texts with the scale.
struct AcknowledgementsModel {
    static constexpr std::string_view defaultAppName = "Quillotte";
    static constexpr std::string_view privacyLine = "Your dictations stay on this computer. Audio never leaves it.";
    static constexpr std::string_view listTitle = "Built with";

    // The window's content size when it opens, and the least it asks for.
    static constexpr double windowWidth = 560;
    static constexpr double windowHeight = 480;
    static constexpr double minimumWidth = 520;
    static constexpr double minimumHeight = 420;
    // Around the header and the list.
    static constexpr double padding = 20;
    // Between the symbol and the header's texts, and between those texts.
    static constexpr double headerSpacing = 14;
    static constexpr double headerLineSpacing = 2;
    static constexpr double symbolSize = 30;
    static constexpr std::string_view symbolName = "waveform";
    // Between two components, and above the list's title; grown with the scale.
    static constexpr double componentSpacing = 12;
    static constexpr double sectionSpacing = 16;

    std::string appName{defaultAppName};
    std::string versionLine;
    std::span<const Acknowledgement> components = Acknowledgements::components;

    // The model of this build: an empty name reads "Quillotte".
    static AcknowledgementsModel make(std::string_view appName, std::string_view version, std::string_view build);
    // "Version 0.1.0 (build 7)"; an empty version or build reads "0".
    static std::string makeVersionLine(std::string_view version, std::string_view build);
    // "0.1.0 (build 7)": the one version text of every place that names the
    // version (the About window and pane after "Version ", the command
    // line's --version); an empty version or build reads "0".
    static std::string appVersionText(std::string_view version, std::string_view build);

    // The window's title: "About " and the name.
    std::string windowTitle() const;
    // The header read out as one element: the name, a comma and the version line.
    std::string headerAccessibleName() const;
    // A component read out as one element: "whisper.cpp 1.9.1, recognises
    // speech with Whisper models, licence MIT".
    static std::string componentAccessibleName(const Acknowledgement& component);
    // The space between two components at a reading scale (never less than at 1).
    static double spacing(double base, double readingScale);
};

} // namespace quillotte
