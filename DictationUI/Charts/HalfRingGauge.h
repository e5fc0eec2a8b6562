#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/FirstAppearance.h"
#include "DictationUI/Kit/Geometry.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace quillotte {

class AnimatedValue;

// The half-ring gauge's geometry, without a display. Angles are degrees in
// y-down coordinates: 180 is the left end, 270 the top, 360 the right end.
struct HalfRingGeometry {
    PointF centre;
    double radius = 0;
    double lineWidth = 0;

    // Inside a frame of w × h: centre (w / 2, h − lw / 2), radius
    // min(w, 2h) / 2 − lw / 2.
    static HalfRingGeometry make(double width, double height, double lineWidth);
    // The largest 2-to-1 size that fits the offered size.
    static SizeF fitted(double offeredWidth, double offeredHeight);
    // 180 + 180 × the value clamped to 0...1 (not a number: 0).
    static double angleFor(double value);
    PointF pointAt(double angleDegrees, double distance) const;
    // The marker tick: a radial line from radius − 0.9 lw to radius + 0.9 lw.
    std::pair<PointF, PointF> markerLine(double marker) const;
};

// A value between 0 and 1 as an arc over the upper half of a ring, from
// the left end over the top, on a quiet track, with an optional thin tick
// for a second value. The arc grows from empty when the gauge first comes
// on screen (at once under Reduce Motion); the tick stands from the first
// frame. The widget keeps half the line width above the 2-to-1 frame, where
// the stroke's outer half reaches at the top. Hidden from accessibility.
// Main thread.
class HalfRingGauge final : public QWidget, public EnvironmentAware, public FirstAppearance {
public:
    HalfRingGauge(double fraction, std::optional<double> marker, double lineWidth, DynamicColor tint,
                  DynamicColor track, QWidget* parent = nullptr);
    ~HalfRingGauge() override;

    void setFraction(double fraction);
    bool hasDrawn() const { return hasDrawn_; }
    double shownValue() const;
    // The 2-to-1 frame in the widget, and the geometry inside it (in widget coordinates).
    QRectF frame() const;
    HalfRingGeometry geometry() const;
    void finishAnimations();
    void showAppeared() override;

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double target() const;

    double fraction_;
    std::optional<double> marker_;
    double lineWidth_;
    DynamicColor tint_;
    DynamicColor track_;
    ViewEnvironment environment_;
    bool hasDrawn_ = false;
    std::unique_ptr<AnimatedValue> shown_;
};

} // namespace quillotte
