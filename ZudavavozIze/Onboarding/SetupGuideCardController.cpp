/*
 * Keeps a guide card beside the settings window by polling for that window from a timer coroutine.
 * show starts the timer and looks at once; a look is one run of follow, which locates the window,
 * places the panel and lets noteFrame switch between the slow and the fast interval. Losing the
 * window, or waiting too long for it, ends in hide. isShowing_ gates the looks, so one that comes
 * after hide does nothing.
 */
#include "ZudavavozIze/Onboarding/SetupGuideCardController.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"

namespace quillotte {

namespace {
double secondsOf(Duration d) { return double(d.count()) / 1e18; }
} // namespace

std::shared_ptr<SetupGuideCardController> SetupGuideCardController::make(Services services) {
    return std::shared_ptr<SetupGuideCardController>(new SetupGuideCardController(std::move(services)));
}

void SetupGuideCardController::show() {
    // A show during the fade-out of a hide keeps the card at full opacity.
    if (panel_ && panel_->isFading()) panel_->cancelFade();
    if (isShowing_) return;
    isShowing_ = true;
    waitingSince_ = services_.clock->now();
    if (!timer_) scheduleFollowTimer(isChasing_ ? chasingInterval : restingInterval);
    follow();
}

void SetupGuideCardController::hide() {
    if (!isShowing_) return;
    isShowing_ = false;
    stopFollowing();
    if (!panel_) return;
    if (reduceMotion()) {
        panel_->orderOut();
        return;
    }
    Weak weak = weak_from_this();
    // The callback holds the controller weakly and checks isShowing_ again, so a late end of the
    // fade cannot take away a card that was shown anew.
    panel_->fadeTo(0, fadeSeconds, [weak] {
        auto self = weak.lock();
        if (self && !self->isShowing_ && self->panel_) self->panel_->orderOut();
    });
}

void SetupGuideCardController::stopFollowing() {
    if (timer_) timer_->cancel();
    timer_.reset();
    waitingSince_.reset();
    lastFollowedFrame_.reset();
    isChasing_ = false;
    stillSamples_ = 0;
}

void SetupGuideCardController::follow() {
    if (!isShowing_) return;
    const std::optional<SettingsWindowLocating::Located> target =
        services_.locator ? services_.locator->locate() : std::nullopt;
    if (!target) {
        // Found once and gone now, or never found within the wait: stop.
        if (!waitingSince_ || (panel_ && panel_->isVisible()) || services_.clock->now() - *waitingSince_ >= waitLimit)
            hide();
        return;
    }
    // From the first find on, an empty look means the window has gone, and follow hides at once
    // instead of waiting out the limit.
    waitingSince_.reset();
    const SetupGuidePlacement::CardFrame card =
        SetupGuidePlacement::cardFrame(SetupGuidePlacement::cardSize, target->window, target->visibleFrame);
    if (card.side != side_) {
        side_ = card.side;
        if (panel_) panel_->setContent(side_);
    }
    SetupGuideCardPanel& panel = ensurePanel();
    if (target->isHelpPage != pointsAtHelpPage_) {
        pointsAtHelpPage_ = target->isHelpPage;
        panel.setPointsAtHelpPage(pointsAtHelpPage_);
    }
    const RectF frame = SetupGuidePlacement::panelFrame(card.frame);
    // noteFrame comes before the move because it may change isChasing_, which decides how long the
    // move takes. A move spans one interval, so it ends about when the next look is due.
    noteFrame(frame);
    if (!panel.isVisible() || reduceMotion())
        panel.setFrame(frame, 0);
    else
        panel.setFrame(frame, secondsOf(isChasing_ ? chasingInterval : restingInterval));
    if (!panel.isVisible()) {
        panel.orderFront(reduceMotion() ? 1 : 0);
        if (!reduceMotion()) panel.fadeTo(1, fadeSeconds, {});
    }
}

// The first frame after a show is only stored and starts no chase. While chasing, a changed frame
// zeroes the count; at 30 looks a second, 10 equal frames in a row are about a third of a second
// of stillness.
void SetupGuideCardController::noteFrame(const RectF& frame) {
    if (!lastFollowedFrame_) {
        lastFollowedFrame_ = frame;
        return;
    }
    if (frame != *lastFollowedFrame_) {
        stillSamples_ = 0;
        if (!isChasing_) {
            isChasing_ = true;
            scheduleFollowTimer(chasingInterval);
        }
    } else if (isChasing_ && ++stillSamples_ >= stillSamplesToRest) {
        isChasing_ = false;
        scheduleFollowTimer(restingInterval);
    }
    lastFollowedFrame_ = frame;
}

// Can be called from inside the running tick, through follow and noteFrame. That loop sees its
// cancellation once follow returns and ends, leaving the polling to the new one.
void SetupGuideCardController::scheduleFollowTimer(Duration interval) {
    if (timer_) timer_->cancel();
    interval_ = interval;
    timer_ = spawn(*services_.main, tick(weak_from_this(), services_.clock, interval));
}

Task<void> SetupGuideCardController::tick(Weak weak, ContinuousClock* clock, Duration interval) {
    while (!isCancelled()) {
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, interval);
        if (!slept || isCancelled()) co_return;
        // The strong reference lasts for one look only, so a sleeping loop does not keep the
        // controller alive and ends after the controller is gone.
        auto self = weak.lock();
        if (!self) co_return;
        self->follow();
    }
}

SetupGuideCardPanel& SetupGuideCardController::ensurePanel() {
    if (!panel_) {
        panel_ = services_.makePanel();
        panel_->setContent(side_);
        panel_->setPointsAtHelpPage(pointsAtHelpPage_);
        if (services_.environment) {
            panel_->setEnvironment(services_.environment->current());
            // The panel is kept for the next show, so it follows every change.
            Weak weak = weak_from_this();
            environmentWatch_ = services_.environment->subscribe([weak](const ViewEnvironment& environment) {
                if (auto self = weak.lock(); self && self->panel_) self->panel_->setEnvironment(environment);
            });
        }
    }
    return *panel_;
}

} // namespace quillotte
