#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Onboarding/SetupGuideCardState.h"
#include "Platform/Panel/OverlayWindowSystem.h"
#include "ZudavavozIze/Onboarding/SetupGuideCardController.h"

#include <memory>

class QWidget;

namespace quillotte {

// The guide card's floating window on X11: a frameless tool window above
// the others and on every workspace that is shown without activation, never
// takes the focus, and lets every click through to the settings window
// under it.
class QtSetupGuideCardPanel final : public SetupGuideCardPanel {
public:
    static constexpr const char* message = "Find Quillotte in this list and turn it on.";
    // Beside our own help page, which has no list.
    static constexpr const char* helpPageMessage = "Do what this page says, and Quillotte moves on by itself.";
    static SetupGuideCardState stateFor(SetupGuidePlacement::Side side, bool pointsAtHelpPage);

    // Frames are turned over against the primary screen's height. The
    // window system is X11's (through Qt's connection) when none is given.
    explicit QtSetupGuideCardPanel(ViewEnvironment environment,
                                   std::shared_ptr<platform::OverlayWindowSystem> windowSystem = nullptr);
    ~QtSetupGuideCardPanel() override;

    bool isVisible() const override;
    void setContent(SetupGuidePlacement::Side side) override;
    void setPointsAtHelpPage(bool pointsAtHelpPage) override;
    void setFrame(const RectF& frame, double seconds) override;
    void orderFront(double alpha) override;
    void fadeTo(double alpha, double seconds, std::function<void()> done) override;
    void cancelFade() override;
    bool isFading() const override;
    void orderOut() override;
    void setEnvironment(const ViewEnvironment& environment) override;

    QWidget* window() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace quillotte
