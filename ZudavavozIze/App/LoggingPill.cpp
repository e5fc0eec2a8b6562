/*
 * Records in the log what a pill would show and keeps enough state to be asked about it later: the
 * notices in order of arrival, the last session view and whether the pill is presented. The
 * functions given to setActions and setCurrentState are only stored; they run when pressAction,
 * pressCancel or currentState is called.
 */
#include "ZudavavozIze/App/LoggingPill.h"

namespace quillotte {

void LoggingPill::present() {
    presented_ = true;
    log_.debug("pill shown");
}

void LoggingPill::showNotice(PillNotice notice) {
    // Logged first, because the move below gives the text away. Dismissing the pill leaves the
    // kept notices in place.
    log_.notice("pill notice: %{public}s", notice.text);
    notices_.push_back(std::move(notice));
}

void LoggingPill::dismiss() {
    presented_ = false;
    log_.debug("pill dismissed");
}

void LoggingPill::setListIsOpen(bool open) { log_.debug("pill list open %{bool,public}d", open); }

void LoggingPill::setPreparing(bool preparing) { log_.debug("pill preparing %{bool,public}d", preparing); }

void LoggingPill::setMicrophoneSilent(bool silent) { log_.info("pill microphone silent %{bool,public}d", silent); }

void LoggingPill::announce(std::string text, PillAnnouncementPriority priority) {
    if (text.empty()) return;
    log_.info("pill announces (%{public}s): %{public}s", caseName(priority), text);
}

void LoggingPill::follow(const PillSessionView& view) {
    // Compared before the stored view is replaced, so a new hint or waveform with the same state
    // logs nothing.
    if (!(view.state == view_.state)) log_.info("pill state %{public}s", caseName(view.state));
    view_ = view;
}

void LoggingPill::setActions(std::function<void()> onAction, std::function<void()> onCancel) {
    onAction_ = std::move(onAction);
    onCancel_ = std::move(onCancel);
}

void LoggingPill::setCurrentState(std::function<std::pair<SessionState, PillProgressHint>()> provider) {
    currentState_ = std::move(provider);
}

std::pair<SessionState, PillProgressHint> LoggingPill::currentState() const {
    // Until a provider is set, the answer is idle and on time.
    if (currentState_) return currentState_();
    return {SessionState::idle(), PillProgressHint::onTime};
}

void LoggingPill::pressAction() const {
    if (onAction_) onAction_();
}

void LoggingPill::pressCancel() const {
    if (onCancel_) onCancel_();
}

} // namespace quillotte
