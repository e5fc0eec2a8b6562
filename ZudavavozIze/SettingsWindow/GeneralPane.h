#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationData/Sync/SyncDecision.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AppSettings;
namespace platform {
class LoginItem;
}

// The General pane: how Quillotte shows itself, starting at login, other
// sound while dictating, the reading size, how text goes in, the apps it
// never types into, and running the setup again. Main thread.
class GeneralPane final : public QWidget {
public:
    struct Services {
        AppSettings* settings = nullptr;
        std::shared_ptr<platform::LoginItem> loginItem;
        std::filesystem::path executable;
        // Records the never-type-into choice in the personalization store.
        std::function<void(bool denied, std::string bundleIdentifier)> setInsertionDenied;
        // Starts the setup from its first step.
        std::function<void()> runSetupAgain;
        // The running store's sync decision, for the background work lines.
        std::function<std::optional<SyncDecision>()> syncDecision;
        // When sync last finished a copy, and the locale its time is written in.
        std::function<std::optional<Date>()> lastSyncSuccess;
        std::string locale;
        // Opens the input page of the desktop's sound settings.
        std::function<void()> openSoundSettings;
        // Asks the capture engine how many channels the microphone last
        // opened with; the answer (none: not opened yet) comes back on the
        // main thread, maybe after the pane is gone.
        std::function<void(std::function<void(std::optional<int>)>)> readInputChannels;
        // Whether the chosen clean-up model's file is not in place (the rules clean up).
        std::function<bool()> cleanupModelIsMissing;
        // Whether the chosen Whisper model is built for this system (none:
        // no model folder is set), for the background work lines.
        std::function<std::optional<bool>()> speechModelIsBuilt;
    };

    explicit GeneralPane(Services services, QWidget* parent = nullptr);
    ~GeneralPane() override;

private:
    Services s_;
};

} // namespace quillotte
