/*
 * Keeps the watch it is given and runs its callbacks directly from the test's calls.
 */
#include "Platform/Panel/FakePanelWindowServices.h"

namespace quillotte::platform {

void FakePanelWindowServices::startWatching(Watch watch) {
    watch_ = std::move(watch);
    watching_ = true;
    ++watchesStarted;
}

// Clearing the watch frees what its callbacks captured; one that is running is unaffected, as
// press, activate and moveAnchor call through a copy.
void FakePanelWindowServices::stopWatching() {
    watching_ = false;
    watch_ = {};
}

void FakePanelWindowServices::press(double x, double y) {
    const Watch watch = watch_; // the callback may stop the watch
    if (watching_ && watch.onPress) watch.onPress(x, y);
}

void FakePanelWindowServices::activate(std::optional<NativeWindowId> window) {
    const Watch watch = watch_;
    if (watching_ && watch.onActiveWindow) watch.onActiveWindow(window);
}

void FakePanelWindowServices::moveAnchor() {
    const Watch watch = watch_;
    if (watching_ && watch.onAnchorMoved) watch.onAnchorMoved();
}

} // namespace quillotte::platform
