#pragma once

#include "ZudavavozIze/Presentation/AppCommandTarget.h"
#include "ZudavavozIze/Presentation/AppStatusSource.h"

#include <memory>

namespace quillotte {

class AppEnvironment;

// The presentation's view of the composition root: its status for the tray
// and the window, and the tray menu's commands. Holds the environment for as
// long as the presentation holds it.
class EnvironmentPresentation final : public AppStatusSource, public AppCommandTarget {
public:
    explicit EnvironmentPresentation(std::shared_ptr<AppEnvironment> environment)
        : environment_(std::move(environment)) {}

    std::string menuBarSymbolName() const override;
    std::string menuBarAccessibilityTitle() const override;
    std::string triggerHint() const override;
    std::optional<HotkeyMonitorAvailability> hotkeyProblem() const override;
    std::optional<std::string> storeProblem() const override;
    std::optional<std::string> settingsNotice() const override;
    std::optional<std::string> cleanupProblem() const override;
    bool isPaused() const override;
    bool hasLastTranscript() const override;
    HomeStatus homeStatus() const override;

    bool openSetupWindow() override;
    bool requestInputMonitoring() override;
    bool requestAccessibility() override;
    void restartToFinishSetup() override;
    void pasteLastTranscript() override;
    void togglePause() override;

private:
    std::shared_ptr<AppEnvironment> environment_;
};

} // namespace quillotte
