#pragma once

#include "Platform/Panel/PanelWindowServices.h"

namespace quillotte::platform {

// Screens as set, and presses, activations and Escape as the test makes
// them; each reaches the watch at once, and only while one runs.
class FakePanelWindowServices final : public PanelWindowServices {
public:
    std::vector<DesktopScreen> screenList{{{0, 0, 1440, 900}, {0, 0, 1440, 900}}};
    int watchesStarted = 0;
    bool compositing = true;

    std::vector<NativeWindowId> preparedWindows;

    void preparePanelWindow(NativeWindowId window) override { preparedWindows.push_back(window); }
    std::vector<DesktopScreen> screens() const override { return screenList; }
    bool isCompositing() const override { return compositing; }
    void startWatching(Watch watch) override;
    void stopWatching() override;
    bool isWatching() const override { return watching_; }

    void press(double x, double y);
    void activate(std::optional<NativeWindowId> window);
    void pressEscape();
    void moveAnchor();
    // The anchor window of the watch that runs; none without one.
    std::optional<NativeWindowId> watchedAnchor() const { return watching_ ? watch_.anchorWindow : std::nullopt; }

private:
    Watch watch_;
    bool watching_ = false;
};

} // namespace quillotte::platform
