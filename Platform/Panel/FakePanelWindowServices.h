#pragma once

#include "Platform/Panel/PanelWindowServices.h"

#include <map>
#include <utility>

namespace quillotte::platform {

// Screens as set, and presses and activations as the test makes them; each
// reaches the watch at once, and only while one runs. The keyboard focus is
// a field the test may set and `focus` moves.
class FakePanelWindowServices final : public PanelWindowServices {
public:
    std::vector<DesktopScreen> screenList{{{0, 0, 1440, 900}, {0, 0, 1440, 900}}};
    int watchesStarted = 0;
    bool compositing = true;

    std::vector<std::pair<NativeWindowId, std::string>> preparedWindows;
    std::map<NativeWindowId, bool> blurBehind;
    std::optional<NativeWindowId> focused;

    void preparePanelWindow(NativeWindowId window, const std::string& role) override {
        preparedWindows.emplace_back(window, role);
    }
    void setBlurBehind(NativeWindowId window, bool on) override { blurBehind[window] = on; }
    std::optional<NativeWindowId> focusedWindow() const override { return focused; }
    void focus(NativeWindowId window) override { focused = window; }
    std::vector<DesktopScreen> screens() const override { return screenList; }
    bool isCompositing() const override { return compositing; }
    void startWatching(Watch watch) override;
    void stopWatching() override;
    bool isWatching() const override { return watching_; }

    void press(double x, double y);
    void activate(std::optional<NativeWindowId> window);
    void moveAnchor();
    // The anchor window of the watch that runs; none without one.
    std::optional<NativeWindowId> watchedAnchor() const { return watching_ ? watch_.anchorWindow : std::nullopt; }

private:
    Watch watch_;
    bool watching_ = false;
};

} // namespace quillotte::platform
