/*
 * Drives the pill's panel from the model: present and showNotice update the model and order the
 * panel in, while dismiss and clearNotice take content away and order the panel out once it is no
 * longer needed. Two delayed tasks, one for ordering out and one for retiring a notice, sleep
 * first and then check the state again, so newer calls cancel or outvote them. Size reports from
 * the view and screen changes both end in positionPanel.
 */
#include "ZudavavozIze/Pill/PillPanelController.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/Motion/PillMotion.h"

#include <cmath>

namespace quillotte {

std::shared_ptr<PillPanelController> PillPanelController::make(Dependencies dependencies) {
    // The tasks and callbacks rely on weak_from_this, which works only once a shared_ptr owns the
    // controller. The constructor is private, so make_shared cannot be used.
    return std::shared_ptr<PillPanelController>(new PillPanelController(std::move(dependencies)));
}

PillPanelController::PillPanelController(Dependencies d)
    : main_(d.main), clock_(d.clock), model_(std::move(d.model)), makePanel_(std::move(d.makePanel)),
      screens_(std::move(d.screens)), announcer_(std::move(d.announcer)), environment_(std::move(d.environment)) {
    currentState = [] { return std::make_pair(SessionState::idle(), PillProgressHint::onTime); };
}

void PillPanelController::orderIn() {
    makePanel();
    // Placed before it is shown, so the panel does not appear at an outdated position first.
    // makePanel has to come earlier, since positionPanel does nothing without a panel.
    positionPanel();
    panel_->orderFront();
    observeScreens();
}

void PillPanelController::present() {
    orderOutTask_.cancelAndClear();
    // A notice showing is left alone: it keeps its own lifetime, and one that
    // stays until replaced ("Preparing the speech model…") stays.
    auto [state, hint] = currentState();
    model_->state.set(std::move(state));
    if (model_->hint.get() != hint) model_->hint.set(hint);
    orderIn();
    model_->isVisible.set(true);
}

void PillPanelController::dismiss() {
    if (model_->isVisible.get()) {
        const bool reduceMotion = environment().reduceMotion;
        model_->isVisible.set(false);
        orderOutTask_.cancel();
        if (!model_->showsRestingIndicator.get()) {
            // The panel stays up for the delay PillMotion gives, so the capsule's hiding can play
            // out. With the resting indicator on, no order-out is scheduled.
            orderOutTask_.set(
                spawn(main_, orderOutLater(weak_from_this(), &clock_, PillMotion::panelOrderOutDelay(reduceMotion))));
        }
        return;
    }
    if (!model_->showsRestingIndicator.get() && panel_) panel_->orderOut();
}

Task<void> PillPanelController::orderOutLater(Weak weak, ContinuousClock* clock, Duration wait) {
    // An interrupted sleep is treated like a finished one; the checks decide.
    co_await sleep(*clock, wait);
    if (isCancelled()) co_return;
    // Locked only after the sleep, so a waiting task does not keep the controller alive. The clock
    // is a plain pointer and has to outlive the wait.
    auto self = weak.lock();
    if (!self) co_return;
    if (!self->model_->isVisible.get() && !self->model_->notice.get() && self->panel_) self->panel_->orderOut();
}

void PillPanelController::showNotice(PillNotice notice) {
    // The old timer goes with the old notice, so each one gets its full time: a notice shown at 0
    // s and replaced at 4 s leaves the new one up until 10 s.
    noticeTask_.cancel();
    orderOutTask_.cancelAndClear();
    const bool retires = !notice.staysUntilReplaced;
    // Read before the notice is moved into the model below.
    const Uuid id = notice.id;
    model_->notice.set(std::move(notice));
    orderIn();
    if (retires) noticeTask_.set(spawn(main_, retireNotice(weak_from_this(), &clock_, id)));
}

void PillPanelController::withdrawNotice(Uuid id) {
    // The timer is cancelled only if this notice was showing. Withdrawing one already replaced
    // leaves its successor's retirement running.
    if (clearNotice(id)) noticeTask_.cancel();
}

bool PillPanelController::clearNotice(Uuid id) {
    const std::optional<PillNotice>& current = model_->notice.get();
    if (!current || !(current->id == id)) return false;
    model_->notice.set(std::nullopt);
    log_.info("pill notice cleared");
    if (!model_->isVisible.get() && !model_->showsRestingIndicator.get() && panel_) panel_->orderOut();
    return true;
}

Task<void> PillPanelController::retireNotice(Weak weak, ContinuousClock* clock, Uuid notice) {
    co_await sleep(*clock, noticeLifetime);
    if (isCancelled()) co_return;
    if (auto self = weak.lock()) self->clearNotice(notice);
}

void PillPanelController::announce(std::string text, PillAnnouncementPriority priority) {
    if (text.empty() || !announcer_) return;
    announcer_->announce(text, priorityValue(priority));
}

PillPanel& PillPanelController::makePanel() {
    if (panel_) return *panel_;
    panel_ = makePanel_(*this);
    panel_->setEnvironment(environment());
    // The panel stays for the process, so it follows every change.
    if (environment_) {
        std::weak_ptr<PillPanelController> weak = weak_from_this();
        environmentWatch_ = environment_->subscribe([weak](const ViewEnvironment& environment) {
            if (auto self = weak.lock(); self && self->panel_) self->panel_->setEnvironment(environment);
        });
    }
    return *panel_;
}

void PillPanelController::positionPanel() {
    if (!panel_ || !screens_) return;
    std::optional<ScreenRect> frame = screens_->mainVisibleFrame();
    if (!frame) return;
    // Example: a usable area of 1920 × 1040 at (0, 0) and the default 136 × 82 give x = 960 - 68 =
    // 892 and y = 1040 - 82 + 6 = 964, so the bottom edge lies at 1046.
    const PanelSize size = contentSize_ == PanelSize{} ? defaultSize : contentSize_;
    panel_->setFrame({frame->x + frame->width / 2 - size.width * 0.5,
                      frame->maxY() - size.height + bottomOverhang, size.width, size.height});
}

void PillPanelController::observeScreens() {
    // orderIn comes through here on every show; the flag keeps it to one registration.
    if (observesScreens_ || !screens_) return;
    observesScreens_ = true;
    std::weak_ptr<PillPanelController> weak = weak_from_this();
    screens_->observe([weak] {
        if (auto self = weak.lock()) self->positionPanel();
    });
}

void PillPanelController::contentSizeChanged(PanelSize size) {
    if (!model_->isVisible.get() && !model_->showsRestingIndicator.get() && !model_->notice.get()) return;
    const PanelSize rounded{std::ceil(size.width), std::ceil(size.height)};
    // Comparing rounded sizes avoids needless moves: widths of 200.2 and 200.7 both become 201.
    // The negated tests also reject NaN.
    if (rounded == contentSize_ || !(rounded.width > 0) || !(rounded.height > 0)) return;
    contentSize_ = rounded;
    positionPanel();
}

void PillPanelController::acceptsMouseChanged(bool accepts) {
    // A report that arrives while makePanel_ is still building the panel is dropped, as panel_ is
    // not set yet.
    if (panel_) panel_->setIgnoresMouseEvents(!accepts);
}

} // namespace quillotte
