/*
 * Keeps a floating card in step with an edit. Any change in the controller or the meter leads to
 * one full refresh, which copies their state into a content value, hands it to the view and
 * measures the card again. The window is made at the first show and then kept. Hiding takes two
 * steps: the view is told to leave, and a delayed task then takes the window off the screen unless
 * the card has been shown again.
 */
#include "ZudavavozIze/EditByVoice/EditByVoicePanelController.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/EditByVoice/EditByVoicePanelView.h"
#include "ZudavavozIze/EditByVoice/QtEditByVoiceCardWindow.h"

namespace quillotte {

namespace {

using Content = EditByVoicePanelContent;

// Idle doubles as the fallback, so a phase added without a line here would be drawn as idle.
Content::Phase phaseOf(const EditByVoiceController::Phase& p) {
    using P = EditByVoiceController::Phase;
    if (p.is<P::NoSelection>()) return Content::Phase::noSelection;
    if (p.is<P::Listening>()) return Content::Phase::listening;
    if (p.is<P::Rewriting>()) return Content::Phase::rewriting;
    if (p.is<P::Replaced>()) return Content::Phase::replaced;
    if (p.is<P::Done>()) return Content::Phase::done;
    if (p.is<P::Failed>()) return Content::Phase::failed;
    return Content::Phase::idle;
}

} // namespace

EditByVoicePanelController::EditByVoicePanelController(std::shared_ptr<EditByVoiceController> controller,
                                                       std::shared_ptr<EditByVoiceMeter> meter, MainExecutor& main,
                                                       ContinuousClock& clock, MakeWindow makeWindow)
    : controller_(std::move(controller)), meter_(std::move(meter)), main_(main), clock_(clock),
      makeWindow_(std::move(makeWindow)) {
    // A caller may pass its own factory to use another window; the Qt card is the default.
    if (!makeWindow_)
        makeWindow_ = [](std::unique_ptr<EditByVoicePanelView> view) -> std::unique_ptr<EditByVoiceCardWindow> {
            return std::make_unique<QtEditByVoiceCardWindow>(std::move(view));
        };
    // Generic because the observables carry different types. The value is ignored, since refresh()
    // reads everything afresh. It captures this, so the subscriptions must not outlive the object.
    auto again = [this](const auto&) { refresh(); };
    subscriptions_.push_back(controller_->phase.subscribe(again));
    subscriptions_.push_back(controller_->preview.subscribe(again));
    subscriptions_.push_back(controller_->selection.subscribe(again));
    subscriptions_.push_back(controller_->showsPreviewCard.subscribe(again));
    subscriptions_.push_back(controller_->canRevert.subscribe(again));
    subscriptions_.push_back(meter_->waveform.subscribe(again));
}

EditByVoicePanelController::~EditByVoicePanelController() { orderOutTask_.cancelAndClear(); }

EditByVoicePanelContent EditByVoicePanelController::contentOf(const EditByVoiceController& controller,
                                                              const EditByVoiceMeter& meter) {
    Content c;
    c.phase = phaseOf(controller.phase.get());
    c.statusText = controller.statusText();
    c.preview = controller.preview.get();
    c.selection = controller.selection.get();
    c.showsPreviewCard = controller.showsPreviewCard.get();
    c.canRevert = controller.canRevert.get();
    c.waveform = meter.waveform.get();
    return c;
}

bool EditByVoicePanelController::isOnScreenForTesting() const { return window_ && window_->isOrderedIn(); }

void EditByVoicePanelController::refresh() {
    // Changes before the first show are dropped without loss, because makePanel() refreshes once
    // the window exists.
    if (!window_) return;
    EditByVoicePanelView& view = window_->view();
    view.setContent(contentOf(*controller_, *meter_));
    // The view lays itself out at once: its size after the new content is the measurement.
    contentSizeChanged(view.sizeHint());
    // The announced line is the card's description only while it is still
    // what the card says: a reader coming to the card later must not hear
    // an old line after its label.
    const QString announced = view.accessibleDescription();
    // If "Listening" was announced and the status is now something else, the description is
    // cleared; while both agree, it stays.
    if (!announced.isEmpty() && announced.toStdString() != controller_->statusText()) view.setAccessibleDescription({});
}

void EditByVoicePanelController::makePanel() {
    if (window_) return;
    auto view = std::make_unique<EditByVoicePanelView>(appearance ? appearance() : PillAppearance::liquidGlass);
    // The view's callback holds only a weak pointer, so a card that still exists does not keep the
    // controller alive. A press after the controller is gone does nothing.
    std::weak_ptr<EditByVoiceController> controller = controller_;
    MainExecutor* main = &main_;
    view->setOnRevert([controller, main] {
        if (auto c = controller.lock()) spawnDetached(*main, c->revert());
    });
    // The first show animates the card in from its hidden pose.
    view->setShownAtOnce(false);
    // The view now belongs to the window, so from here on it is reached through window_->view().
    window_ = makeWindow_(std::move(view));
    window_->view().setOnSizeChange([this](QSize size) { contentSizeChanged(size); });
    refresh();
}

void EditByVoicePanelController::contentSizeChanged(QSize size) {
    // refresh() comes here on every waveform change, so an unchanged size must cost nothing: 320
    // by 80 reported twice places the window once. Empty sizes are ignored and keep the last good
    // measurement.
    if (size.width() <= 0 || size.height() <= 0 || size == contentSize_) return;
    contentSize_ = size;
    positionPanel();
}

void EditByVoicePanelController::positionPanel() {
    if (!window_) return;
    QSize size = contentSize_;
    // A content size of 0 by 0 means nothing has been measured, so the card gets its initial size.
    if (size.width() == 0 && size.height() == 0)
        size = QSize(int(EditByVoicePanelMetrics::initialWidth), int(EditByVoicePanelMetrics::initialHeight));
    window_->place(size, int(EditByVoicePanelMetrics::bottomGap));
}

void EditByVoicePanelController::show() {
    // A hide just before may still have a task waiting, which must not take away the card now
    // being shown.
    orderOutTask_.cancelAndClear();
    makePanel();
    refresh();
    positionPanel();
    window_->orderFront();
    // The settings are read at each show and applied before setShown(true), so that the entrance
    // already follows them. A hook that is not set counts as false.
    window_->view().setReducesMotion(reducesMotion && reducesMotion());
    window_->view().setIncreasesContrast(increasesContrast && increasesContrast());
    window_->view().setReducesTransparency(reducesTransparency && reducesTransparency());
    window_->view().setShown(true);
    isVisible.set(true);
    // The target must be set before the announcement that goes through it.
    announcer_.setTarget(&window_->view());
    announcer_.announce(controller_->statusText(), announcementPriority);
}

void EditByVoicePanelController::hide() {
    // There is nothing to animate when the card is already hidden, so a window that exists is
    // ordered out at once.
    if (!isVisible.get()) {
        if (window_) window_->orderOut();
        return;
    }
    // Read once, so the view's animation and the delay chosen below agree.
    const bool reduces = reducesMotion && reducesMotion();
    if (window_) {
        window_->view().setReducesMotion(reduces);
        window_->view().setShown(false);
    }
    // Must be false before the task runs, because orderOutLater() leaves the window alone while
    // this is true.
    isVisible.set(false);
    const Duration delay = reduces ? reducedMotionOrderOutDelay : orderOutDelay;
    // Replaces a task still waiting from an earlier hide, so at most one is pending.
    orderOutTask_.replaceCancelling(spawn(main_, orderOutLater(weak_from_this(), &clock_, delay)));
}

// Waits without owning the panel: it gets the clock by pointer and locks the weak reference only
// after the sleep.
Task<void> EditByVoicePanelController::orderOutLater(std::weak_ptr<EditByVoicePanelController> weak,
                                                     ContinuousClock* clock, Duration delay) {
    (void)co_await sleep(*clock, delay);
    // The result of the sleep is dropped, so cancellation has to be checked here before anything
    // is touched.
    if (isCancelled()) co_return;
    auto self = weak.lock();
    // Covers a panel destroyed during the wait and a card shown again meanwhile.
    if (!self || self->isVisible.get() || !self->window_) co_return;
    self->window_->orderOut();
}

} // namespace quillotte
