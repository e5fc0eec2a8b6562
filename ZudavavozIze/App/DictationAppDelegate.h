#pragma once

#include "DictationCore/Settings/SettingsStore.h"
#include "Platform/Log/Logger.h"
#include "Platform/Workspace/SingleInstance.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/Formatting/AppFormattingCenter.h"
#include "ZudavavozIze/Formatting/FormattingCleanupWiring.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

// The application's delegate: builds the settings model and the composition
// root when it is made, runs the launch sequence once, wires the formatting
// wrapper, and answers the application object's activation, reopen and
// termination. Main executor only; it lives for the process.
class DictationAppDelegate {
public:
    // What the application object does for it.
    struct Shell {
        std::function<void()> terminate;
        // Shows the tray icon (the presentation of a menu-bar application).
        std::function<void()> applyPresentation;
        // A second start found this one: the application shows itself, given
        // whether a window is on screen; the answer is the delegate's answer.
        std::function<bool(bool hasVisibleWindows)> showItself;
        // A second start asked for the settings: the settings window shows.
        std::function<void()> showSettings;
        // Whether a window of the application is on screen.
        std::function<std::int64_t()> visibleWindowCount;
    };

    DictationAppDelegate(SettingsStore store, AppServices services, std::shared_ptr<platform::SingleInstance> instance,
                         Shell shell, AppEnvironment::Options options = {});
    DictationAppDelegate(const DictationAppDelegate&) = delete;
    DictationAppDelegate& operator=(const DictationAppDelegate&) = delete;

    // The launch sequence; false when another copy of the application runs
    // in this session (it was asked to show itself, and this one ends), or
    // when a process that is not one holds the application's name
    // (launchRefusal() says why, and this one ends with a failure).
    bool applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    // Puts a turned-down output back; nothing else is stopped.
    void applicationWillTerminate();
    // Another start of the application came to this one.
    bool applicationShouldHandleReopen(bool hasVisibleWindows, std::optional<std::int32_t> senderProcess);

    AppSettings& settings() { return *settings_; }
    const std::shared_ptr<AppEnvironment>& environment() const { return environment_; }
    // The process-wide next-dictation kind, once the launch has wired it.
    AppFormattingCenter* formatting() const { return formatting_.get(); }
    bool launchHandled() const { return launchHandled_; }
    const std::optional<std::string>& launchRefusal() const { return launchRefusal_; }

private:
    void wireServices();

    std::unique_ptr<AppSettings> settings_;
    std::shared_ptr<AppEnvironment> environment_;
    std::unique_ptr<AppFormattingCenter> formatting_;
    std::shared_ptr<FormattingCleanupWiring> formattingWiring_;
    std::shared_ptr<platform::SingleInstance> instance_;
    Shell shell_;
    platform::Logger log_{"app"};
    bool launchHandled_ = false;
    std::optional<std::string> launchRefusal_;
};

} // namespace quillotte
