#pragma once

#include "DictationCore/Support/Duration.h"

#include <optional>
#include <string>

namespace quillotte {

// What the settings pane gathered about this machine, the input of
// BackgroundWork::lines.
struct BackgroundWorkFacts {
    // How long the microphone stays open after a dictation; none when it
    // stays open until the user stops it.
    std::optional<Duration> microphoneWindow;
    std::string microphoneWindowName;
    // Empty means the standard kept-open reason.
    std::string microphoneWindowReason;
    bool buildsSpeechModel = false;
    std::optional<bool> speechModelIsBuilt;
    bool speechModelBuildWaitsForCharger = false;
    bool syncIsOn = false;
    std::string syncDetail;
    bool learnsFromEdits = false;
    std::string cleanupEngineName;
    bool cleanupRunsOnDevice = false;
    std::optional<bool> startsAtLogin;

    friend bool operator==(const BackgroundWorkFacts& a, const BackgroundWorkFacts& b);
};

} // namespace quillotte
