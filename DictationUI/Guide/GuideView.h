#pragma once

#include "DictationUI/Guide/GuideBodyMotion.h"
#include "DictationUI/Guide/GuideExpression.h"
#include "DictationUI/Guide/GuideSchedule.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QTimer;

namespace quillotte {

class FrameTicker;

// The one view through which every screen shows the guide, Quib: a square
// of `size` points holding the flat image below 44 points, or the layered
// rig from 44 up (with its plinth from 96 up). While the guide is on screen
// in an active window its clock runs at 30 frames a second from the wall
// clock (so guides with the same seed blink together); otherwise it stands
// still in its pose. Switched off, it draws nothing (and takes no space when
// it collapses). A rig that does not load leaves the square empty. Hidden from accessibility. Main thread.
class GuideView final : public QWidget, public EnvironmentAware {
public:
    static constexpr std::uint64_t defaultSeed = 0x9E3779B97F4A7C15ull;

    GuideView(double size, GuideExpression expression, GuideSoundSide soundSide = GuideSoundSide::trailing,
              std::optional<GuideClock::UnitPoint> gaze = std::nullopt, std::uint64_t seed = defaultSeed,
              bool collapsesWhenOff = false, QWidget* parent = nullptr);
    ~GuideView() override;

    void setExpression(GuideExpression expression);
    GuideExpression expression() const { return expression_; }
    void setSoundSide(GuideSoundSide side);
    void setGaze(std::optional<GuideClock::UnitPoint> gaze);

    GuideDrawing drawing() const { return GuideMetrics::drawingFor(size_); }
    bool isOnScreen() const { return onScreen_; }
    // Whether the clock runs now (on screen, active window, shown, a rig).
    bool isAnimating() const;
    // The clock of the frame drawn next.
    GuideClock currentClock() const;
    // No hop, jump or change of expression is under way.
    bool isSettled() const;
    // How often the guide is drawn again, in seconds: 0 on every display
    // frame (a change of pose), the clock's frame interval while only the
    // clock runs; none while it stands still.
    std::optional<double> redrawInterval() const;

    // Where the wall clock and the window's activity come from; tests set them.
    void setWallClockForTesting(std::function<double()> secondsSinceReferenceDate);
    void setSceneActiveForTesting(std::optional<bool> active);
    // The continuous clock, in seconds, that changes of pose are timed by.
    void setMotionClockForTesting(std::function<double()> seconds);

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool sceneActive() const;
    void updateTicker();
    double now() const;
    double fadeProgress(double t) const;
    double wallSeconds() const;

    double size_;
    GuideExpression expression_;
    // The mix of expressions on screen when the expression last changed.
    std::vector<std::pair<GuideExpression, double>> fadeFrom_;
    GuideSoundSide soundSide_;
    std::optional<GuideClock::UnitPoint> gaze_;
    std::uint64_t seed_;
    bool collapsesWhenOff_;
    ViewEnvironment environment_;
    bool onScreen_ = false;
    bool bodyStarted_ = false;
    double expressionChangedAt_ = -1;
    mutable GuideBodyMotion body_;
    FrameTicker* ticker_;
    QTimer* timeline_;
    std::function<double()> wallClock_;
    std::function<double()> motionClock_;
    std::optional<bool> sceneActiveOverride_;
};

} // namespace quillotte
