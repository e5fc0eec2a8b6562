/*
 * Flashes a line under a text rectangle and hides its window again after a wait. show() works out
 * the geometry, then places and flashes the one window, which makePanel() builds on first use. It
 * leaves the hiding to retire(), a task kept in the controller and cancelled by the next show()
 * that draws.
 */
#include "ZudavavozIze/Underline/UnderlinePanelController.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"

namespace quillotte {

std::shared_ptr<UnderlinePanelController> UnderlinePanelController::make(Dependencies dependencies) {
    return std::shared_ptr<UnderlinePanelController>(new UnderlinePanelController(std::move(dependencies)));
}

UnderlineWindow& UnderlinePanelController::makePanel() {
    if (!window_) window_ = d_.makeWindow();
    return *window_;
}

std::optional<UnderlineRect> UnderlinePanelController::show(bool reduceMotion, const UnderlineRect& text) {
    if (reduceMotion) return std::nullopt;
    std::optional<UnderlineRect> line = UnderlineGeometry::lineFor(text);
    if (!line) return std::nullopt;
    UnderlineWindow& window = makePanel();
    window.setFrame(UnderlineGeometry::toTopLeft(UnderlineGeometry::panelFor(*line), d_.primaryMaxY()));
    window.flash();
    retireTask_.cancel();
    retireTask_.set(spawn(d_.main, retire(weak_from_this(), &d_.clock)));
    return line;
}

Task<void> UnderlinePanelController::retire(std::weak_ptr<UnderlinePanelController> weak, ContinuousClock* clock) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, retireWait);
    // A cancelled wait must end here, since going on would hide the window in the middle of the
    // flash that replaced it.
    if (!slept || isCancelled()) co_return;
    // Locked only after the wait, so a pending task does not keep the controller alive.
    auto self = weak.lock();
    if (!self || !self->window_) co_return;
    self->window_->orderOut();
}

} // namespace quillotte
