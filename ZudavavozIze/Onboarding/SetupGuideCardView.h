#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "Platform/Panel/OverlayWindowSystem.h"
#include "ZudavavozIze/Onboarding/SetupGuideCardController.h"

#include <QRegion>
#include <QWidget>

#include <memory>

class QPainterPath;

namespace quillotte {

class AnimatedValue;

// What the card draws, without a display.
namespace SetupGuideCardLook {
inline constexpr const char* message = "Find Quillotte in this list and turn it on.";
// Beside our own help page, which has no list.
inline constexpr const char* helpPageMessage = "Do what this page says, and Quillotte moves on by itself.";
// sRGB (1, 130/255, 0): the arrow and the product name.
inline constexpr std::uint32_t accentHex = 0xFF8200;
// The card's ground; a warm near-black of our own.
inline constexpr std::uint32_t charcoalHex = 0x242220;
inline constexpr double arrowWidth = 12;
inline constexpr double arrowHeight = 22;
inline constexpr double cornerRadius = 14;
// The border: white at 90 % and 1 point under Increase Contrast, else 14 % and 0.5.
inline double borderOpacity(bool increaseContrast) { return increaseContrast ? 0.9 : 0.14; }
inline double borderWidth(bool increaseContrast) { return increaseContrast ? 1.0 : 0.5; }
// The arrow's triangle in its rectangle, pointing at the window: left for a
// card on the right of it.
QPainterPath arrowPath(SetupGuidePlacement::Side side, double x, double y, double width, double height);
} // namespace SetupGuideCardLook

// The card's content: the arrow and the dark card with its line, in a panel
// 312 × 118 whose 22-point margin holds the shadows. One accessibility
// element. Main thread.
class SetupGuideCardView final : public QWidget, public EnvironmentAware {
public:
    explicit SetupGuideCardView(SetupGuidePlacement::Side side, QWidget* parent = nullptr);
    void setSide(SetupGuidePlacement::Side side);
    SetupGuidePlacement::Side side() const { return side_; }
    void setPointsAtHelpPage(bool pointsAtHelpPage);
    // The line the card shows.
    QString message() const;
    // Where the card draws (the card and its arrow, without the shadow): the
    // window's shape where no compositor blends its clear margin.
    QRegion shape() const;
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SetupGuidePlacement::Side side_;
    bool pointsAtHelpPage_ = false;
    ViewEnvironment environment_;
};

// The card's floating window on X11: a frameless tool window above the
// others that is shown without activation, never takes the focus, and lets
// every click through to the settings window under it.
class QtSetupGuideCardPanel final : public SetupGuideCardPanel {
public:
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

    QWidget* window() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace quillotte
