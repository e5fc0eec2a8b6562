#pragma once

#include "DictationUI/Pill/PillModel.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/App/AppPill.h"
#include "ZudavavozIze/Pill/PillPanelController.h"

#include <memory>

namespace quillotte {

// The dictation pill on screen: the composition root's pill over the pill
// model and its panel controller. What the session drives goes to the
// controller; the session values it follows, its look and its two buttons
// go to the model. It also writes the same lines to the log (category
// "Pill") as the pill of a session without a display, so a run reads the
// same either way. Main executor only.
class PanelPill final : public AppPill {
public:
    PanelPill(std::shared_ptr<PillModel> model, std::shared_ptr<PillPanelController> controller);

    void present() override;
    void showNotice(PillNotice notice) override;
    void withdrawNotice(Uuid id) override { controller_->withdrawNotice(id); }
    void dismiss() override;
    void setListIsOpen(bool open) override { controller_->setListIsOpen(open); }
    void setPreparing(bool preparing) override { controller_->setPreparing(preparing); }
    // Logged, and announced as it begins while the session listens.
    void setMicrophoneSilent(bool silent) override;
    void announce(std::string text, PillAnnouncementPriority priority) override;
    // The presentation's accessibility label and urgency; none where the
    // pill shows no capsule.
    std::optional<PillAnnouncement> announcementFor(const SessionState& state, PillProgressHint hint) const override;

    void follow(const PillSessionView& view) override;
    PillAppearance appearance() const override { return model_->appearance.get(); }
    void setAppearance(PillAppearance appearance) override { model_->appearance.set(appearance); }
    bool showsRestingIndicator() const override { return model_->showsRestingIndicator.get(); }
    void showRestingIndicator() override;
    void setActions(std::function<void()> onAction, std::function<void()> onCancel) override;
    void setCurrentState(std::function<std::pair<SessionState, PillProgressHint>()> provider) override;

    const std::shared_ptr<PillModel>& model() const { return model_; }
    const std::shared_ptr<PillPanelController>& controller() const { return controller_; }

private:
    std::shared_ptr<PillModel> model_;
    std::shared_ptr<PillPanelController> controller_;
    platform::Logger log_{"Pill"};
};

} // namespace quillotte
