#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "DictationCore/Pill/PillProgressHint.h"
#include "DictationCore/Session/SessionState.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Pill/PillModel.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Pill/PillPanel.h"
#include "ZudavavozIze/Session/PillPresenting.h"
#include "ZudavavozIze/Views/ViewEnvironmentSource.h"

#include <functional>
#include <memory>
#include <utility>

namespace quillotte {

// Owns the floating pill's panel: shows and hides the capsule, keeps the
// panel at the bottom centre of the main screen, shows notice cards and
// retires them after 6 s, and posts the announcements. The session
// coordinator drives it through PillPresenting.
//
// The panel is built on first use (present, a notice, or the start-up
// ordering of the resting mark) and then kept; with the resting indicator on
// (the default) it stays on screen and the capsule and the mark take turns
// in it. The pending order-out and notice retirement are main-executor tasks
// that hold the controller weakly.
//
// Made once with make(); main executor only.
class PillPanelController final : public PillPresenting, public std::enable_shared_from_this<PillPanelController> {
public:
    using PanelFactory = std::function<std::unique_ptr<PillPanel>(PillPanelController&)>;
    struct Dependencies {
        MainExecutor& main;
        ContinuousClock& clock;
        std::shared_ptr<PillModel> model;
        PanelFactory makePanel;
        std::shared_ptr<PillScreens> screens;
        std::shared_ptr<PillAnnouncer> announcer;
        // The application's view environment, which the panel's views draw
        // by and follow while shown; none: the default environment.
        std::shared_ptr<ViewEnvironmentSource> environment = nullptr;
    };
    static constexpr Duration noticeLifetime = seconds(6);
    static constexpr PanelSize defaultSize{136, 82};
    // The panel's bottom edge lies this far below the usable area.
    static constexpr double bottomOverhang = 6;

    static std::shared_ptr<PillPanelController> make(Dependencies dependencies);

    // The session state and hint to show; (idle, onTime) unless set.
    std::function<std::pair<SessionState, PillProgressHint>()> currentState;

    // --- PillPresenting ---
    // Shows the capsule for the current state; the notice is not touched.
    void present() override;
    void dismiss() override;
    void showNotice(PillNotice notice) override;
    // A kept notice ("not listening yet") would otherwise go on saying what is no longer true.
    void withdrawNotice(Uuid id) override;
    void setListIsOpen(bool open) override { model_->listIsOpen.set(open); }
    void setPreparing(bool preparing) override { model_->isPreparing.set(preparing); }
    // A microphone that sends nothing would otherwise be shown as listening: a failed recording told as working.
    void setMicrophoneSilent(bool silent) override { model_->microphoneIsSilent.set(silent); }
    // An empty text announces nothing; high is priority 90, medium 50.
    void announce(std::string text, PillAnnouncementPriority priority) override;

    // The panel, built on first use.
    PillPanel& makePanel();
    // Centres the panel on the main screen's usable area, its bottom edge 6
    // points below it, at the content's size (136 × 82 before the first
    // measurement). Without a panel or a screen nothing changes.
    void positionPanel();
    // Re-places the panel whenever the screens change; registered once.
    void observeScreens();

    // What the host view reports: the content's size (rounded up to whole
    // points, kept and re-placed when it changed and is positive, ignored
    // while nothing of the pill shows) and whether it takes clicks.
    void contentSizeChanged(PanelSize size);
    void acceptsMouseChanged(bool accepts);

    const std::shared_ptr<PillModel>& model() const { return model_; }
    PanelSize contentSize() const { return contentSize_; }
    PillPanel* panel() const { return panel_.get(); }
    bool hasPendingOrderOut() const {
        return orderOutTask_.hasTask() && !orderOutTask_.handle()->isFinished() && !orderOutTask_.handle()->isCancelled();
    }
    bool hasPendingRetirement() const {
        return noticeTask_.hasTask() && !noticeTask_.handle()->isFinished() && !noticeTask_.handle()->isCancelled();
    }

    static int priorityValue(PillAnnouncementPriority priority) {
        return priority == PillAnnouncementPriority::high ? 90 : 50;
    }

private:
    explicit PillPanelController(Dependencies dependencies);
    using Weak = std::weak_ptr<PillPanelController>;
    static Task<void> orderOutLater(Weak weak, ContinuousClock* clock, Duration wait);
    static Task<void> retireNotice(Weak weak, ContinuousClock* clock, Uuid notice);
    // Takes the notice off when it is still the one shown, and the panel
    // with it when nothing else shows; whether it was.
    bool clearNotice(Uuid id);
    void orderIn();
    ViewEnvironment environment() const { return environment_ ? environment_->current() : ViewEnvironment{}; }

    MainExecutor& main_;
    ContinuousClock& clock_;
    std::shared_ptr<PillModel> model_;
    PanelFactory makePanel_;
    std::shared_ptr<PillScreens> screens_;
    std::shared_ptr<PillAnnouncer> announcer_;
    std::shared_ptr<ViewEnvironmentSource> environment_;
    Subscription environmentWatch_;
    platform::Logger log_{"Pill"};
    std::unique_ptr<PillPanel> panel_;
    PanelSize contentSize_;
    bool observesScreens_ = false;
    TaskField<void> orderOutTask_;
    TaskField<void> noticeTask_;
};

} // namespace quillotte
