/*
 * Splits the pill's work between the panel controller, which presents, dismisses, announces and
 * shows notices, and the pill model, which receives the session's values and the button actions.
 * Where a log line or an announcement depends on a change, the model's current value is read
 * before it is overwritten.
 */
#include "ZudavavozIze/App/PanelPill.h"

#include "DictationUI/Pill/PillPresentation.h"

namespace quillotte {

PanelPill::PanelPill(std::shared_ptr<PillModel> model, std::shared_ptr<PillPanelController> controller)
    : model_(std::move(model)), controller_(std::move(controller)) {}

void PanelPill::present() {
    controller_->present();
    // The controller may have no panel even after presenting; the log then says it is not on
    // screen.
    const PillPanel* panel = controller_->panel();
    log_.info("pill shown, panel on screen %{bool,public}d", panel && panel->isOrderedIn());
}

void PanelPill::showNotice(PillNotice notice) {
    log_.notice("pill notice: %{public}s", notice.text);
    controller_->showNotice(std::move(notice));
}

void PanelPill::dismiss() {
    // Read before the controller acts, so dismissing a pill that was not visible logs nothing.
    const bool wasVisible = model_->isVisible.get();
    controller_->dismiss();
    if (wasVisible) log_.info("pill dismissed");
}

void PanelPill::setMicrophoneSilent(bool silent) {
    // A value the model already holds stops here, so repeated reports of the same silence are
    // neither logged nor announced again.
    if (silent == model_->microphoneIsSilent.get()) return;
    controller_->setMicrophoneSilent(silent);
    log_.info("pill microphone silent %{bool,public}d", silent);
    // Silence that begins in another state is passed on and logged but not announced.
    if (silent && model_->state.get().is<SessionState::Listening>()) {
        const PillPresentation& shown = PillPresentation::silentMicrophone();
        announce(shown.accessibilityLabel, shown.announcementPriority);
    }
}

void PanelPill::announce(std::string text, PillAnnouncementPriority priority) {
    if (text.empty()) return;
    log_.info("pill announces (%{public}s): %{public}s", caseName(priority), text);
    controller_->announce(std::move(text), priority);
}

std::optional<PillAnnouncement> PanelPill::announcementFor(const SessionState& state, PillProgressHint hint) const {
    const std::optional<PillPresentation> shown = PillPresentation::make(state, hint);
    if (!shown) return std::nullopt;
    return PillAnnouncement{shown->accessibilityLabel, shown->announcementPriority};
}

void PanelPill::follow(const PillSessionView& view) {
    // Must come before the state is set below, or the two would always be equal and no change
    // would be logged.
    if (!(view.state == model_->state.get())) log_.info("pill state %{public}s", caseName(view.state));
    model_->state.set(view.state);
    model_->hint.set(view.hint);
    model_->waveform.set(view.waveform);
    model_->previewText.set(view.previewText);
    model_->previewIsVolatile.set(view.previewIsVolatile);
}

void PanelPill::showRestingIndicator() {
    // The panel is made if needed and positioned before it is ordered to the front, so it does not
    // first appear in the wrong place.
    PillPanel& panel = controller_->makePanel();
    controller_->positionPanel();
    panel.orderFront();
    controller_->observeScreens();
}

void PanelPill::setActions(std::function<void()> onAction, std::function<void()> onCancel) {
    model_->onAction.set(std::move(onAction));
    model_->onCancel.set(std::move(onCancel));
}

void PanelPill::setCurrentState(std::function<std::pair<SessionState, PillProgressHint>()> provider) {
    // The provider goes to the controller, not the model, and replaces the one set before.
    controller_->currentState = std::move(provider);
}

} // namespace quillotte
