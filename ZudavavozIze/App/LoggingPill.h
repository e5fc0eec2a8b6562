#pragma once

#include "Platform/Log/Logger.h"
#include "ZudavavozIze/App/AppPill.h"

#include <vector>

namespace quillotte {

// The pill of a run that draws nothing (no display, or a dictated file whose
// text is printed): everything it would show goes to the log (category
// "Pill"): notices, what it announces and the state it follows. It shows
// nothing, so it has no resting indicator.
class LoggingPill final : public AppPill {
public:
    void present() override;
    void showNotice(PillNotice notice) override;
    void dismiss() override;
    void setListIsOpen(bool open) override;
    void setPreparing(bool preparing) override;
    void setMicrophoneSilent(bool silent) override;
    void announce(std::string text, PillAnnouncementPriority priority) override;

    void follow(const PillSessionView& view) override;
    PillAppearance appearance() const override { return appearance_; }
    void setAppearance(PillAppearance appearance) override { appearance_ = appearance; }
    bool showsRestingIndicator() const override { return false; }
    void showRestingIndicator() override {}
    void setActions(std::function<void()> onAction, std::function<void()> onCancel) override;
    void setCurrentState(std::function<std::pair<SessionState, PillProgressHint>()> provider) override;

    // What it was asked to show, for the tests.
    const std::vector<PillNotice>& notices() const { return notices_; }
    const PillSessionView& view() const { return view_; }
    bool isPresented() const { return presented_; }
    std::pair<SessionState, PillProgressHint> currentState() const;
    void pressAction() const;
    void pressCancel() const;

private:
    platform::Logger log_{"Pill"};
    PillAppearance appearance_ = PillAppearance::liquidGlass;
    PillSessionView view_;
    std::vector<PillNotice> notices_;
    bool presented_ = false;
    std::function<void()> onAction_;
    std::function<void()> onCancel_;
    std::function<std::pair<SessionState, PillProgressHint>()> currentState_;
};

} // namespace quillotte
