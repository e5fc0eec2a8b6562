#pragma once

#include "DictationUI/Charts/GoalRingModel.h"
#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/FirstAppearance.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AnimatedValue;
class TextBlock;

// The ring drawing: a track circle and an arc from twelve o'clock clockwise
// to the fraction, both stroked on the circle that fills the frame. The arc
// grows from empty when the view first comes on screen, once per process
// for a once key (every time without one), at once under Reduce Motion;
// later changes spring. The widget is the frame plus half the line width
// on every side, so the outer half of the stroke is drawn, not clipped.
// Hidden from accessibility. Main thread.
class GoalRingView final : public QWidget, public EnvironmentAware, public FirstAppearance {
public:
    GoalRingView(double fraction, double frameSide, double lineWidth, DynamicColor tint, DynamicColor track,
                 std::optional<std::string> onceKey, QWidget* parent = nullptr);
    ~GoalRingView() override;

    // The track rings are drawn on unless a caller gives its own: the quaternary label colour.
    static DynamicColor defaultTrack();

    void setFraction(double fraction);
    // Drawn at this opacity (the goal ring's change to its disc).
    void setContentOpacity(double opacity);
    bool hasDrawn() const { return hasDrawn_; }
    double shownFraction() const;
    // The frame the circle fills, in the widget.
    QRectF frame() const;
    double lineWidth() const { return lineWidth_; }
    void finishAnimations();
    void showAppeared() override;
    // Starts over as a drawing that has not come on screen yet (the goal
    // ring shows it again after its disc), and comes on screen if shown.
    void enterAgain();

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double target() const;
    // Marks the once key and draws the value, growing unless motion is reduced.
    void appear();

    double fraction_;
    double frameSide_;
    double lineWidth_;
    DynamicColor tint_;
    DynamicColor track_;
    std::optional<std::string> onceKey_;
    ViewEnvironment environment_;
    double opacity_ = 1;
    bool hasDrawn_ = false;
    std::unique_ptr<AnimatedValue> shown_;
};

// The filled brand disc with a check mark: the goal is met.
class GoalMetDisc final : public QWidget, public EnvironmentAware {
public:
    GoalMetDisc(double diameter, double checkSize, QWidget* parent = nullptr);
    // Drawn at an opacity and a scale about its centre.
    void setAppearance(double opacity, double scale);
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double diameter_;
    double checkSize_;
    double opacity_ = 1;
    double scale_ = 1;
    ViewEnvironment environment_;
};

// Today's goal as a 72-point gauge: the ring with today's count in its
// middle, or the disc with the check mark once the goal is met. A change
// between the two settles with a spring (a 0.2 s fade under Reduce Motion);
// the disc grows in as it fades in, only fades under Reduce Motion. The
// count is shown in the locale's grouping, never looked up. Hidden from
// accessibility: the screen speaks `GoalRingModel::accessibilityValue`.
class GoalRing final : public QWidget, public EnvironmentAware {
public:
    GoalRing(double fraction, std::optional<std::int64_t> number, bool isGoalMet, DynamicColor tint,
             std::optional<std::string> onceKey, QWidget* parent = nullptr);
    ~GoalRing() override;

    void setValues(double fraction, std::optional<std::int64_t> number, bool isGoalMet);
    GoalRingView* ring() const { return ring_; }
    GoalMetDisc* disc() const { return disc_; }
    bool isGoalMet() const { return isGoalMet_; }
    // 0 showing the ring, 1 showing the disc.
    double metProgress() const;
    QString numberText() const;
    // The middle number: a new count rolls its changed digits in.
    TextBlock* numberBlock() const { return numberBlock_; }
    void finishAnimations();

    void setEnvironment(const ViewEnvironment& environment) override;
    // The 72-point frame plus half the stroke on every side, which the ring
    // draws beyond it: callers take it off the spacing they give the frame.
    QSize sizeHint() const override;
    static constexpr int strokeRoom = int(GoalRingModel::lineWidth / 2);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyMet();
    // A changed count rolls its digits in when `rolls`.
    void showNumber(bool rolls);
    void placeNumber();

    std::optional<std::int64_t> number_;
    bool isGoalMet_;
    ViewEnvironment environment_;
    GoalRingView* ring_;
    GoalMetDisc* disc_;
    TextBlock* numberBlock_;
    std::unique_ptr<AnimatedValue> met_;
};

} // namespace quillotte
