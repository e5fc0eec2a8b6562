#pragma once

#include "ZudavavozIze/Panel/PanelShape.h"

#include <QPainterPath>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace quillotte {

// One layer of the backdrop: the dark fill or the hairline border along the
// outline. Clicks pass through it to whatever lies beneath.
class PanelChromeView final : public QWidget {
public:
    enum class Part { fill, border };
    static constexpr double translucentAlpha = 0.85;

    PanelChromeView(Part part, QWidget* parent);
    Part part() const { return part_; }
    void setPath(QPainterPath path);
    const std::optional<QPainterPath>& path() const { return path_; }
    void setFillAlpha(double alpha);
    double fillAlpha() const { return fillAlpha_; }
    // sRGB 28, 28, 30.
    static QColor fillColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Part part_;
    std::optional<QPainterPath> path_;
    double fillAlpha_ = translucentAlpha;
};

// The backdrop of the panel that drops from the tray icon: a translucent
// dark body with rounded corners and an arrow on its top edge at `arrowX`,
// masked to that outline, with a 1-point hairline inside it. `growth` (1 is
// full size) scales the body out of the arrow's tip as the panel opens and
// closes; the mask is made again only when the grown outline or the size
// changed. Main thread.
class PanelBackdropView final : public QWidget {
public:
    explicit PanelBackdropView(QWidget* parent = nullptr);

    double arrowX() const { return arrowX_; }
    // The owner asks for a layout after a change (layoutChrome).
    void setArrowX(double x) { arrowX_ = x; }
    bool isOpaqueFill() const { return opaque_; }
    void setOpaqueFill(bool opaque);
    // For a tray at the bottom of the screen the outline is turned over:
    // the arrow on the bottom edge points down at the icon.
    bool isArrowOnBottom() const { return arrowOnBottom_; }
    void setArrowOnBottom(bool onBottom);
    double growth() const { return growth_; }
    // Lays the chrome out again when the value changed.
    void setGrowth(double growth);
    // Moves `growth` to `target` over `seconds` (at once for 0).
    void animateGrowth(double target, double seconds, bool easeOut);

    void layoutChrome();
    const PanelChromeView& fill() const { return *fill_; }
    const PanelChromeView& border() const { return *border_; }
    int maskBuildsForTesting() const { return maskBuilds_; }
    bool hasMaskForTesting() const { return !mask().isEmpty(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyFillMode();
    double arrowX_ = 0;
    bool opaque_ = false;
    bool arrowOnBottom_ = false;
    double growth_ = 1;
    PanelChromeView* fill_;
    PanelChromeView* border_;
    std::optional<PanelShape::Growth> maskedFor_;
    QSize maskedSize_;
    int maskBuilds_ = 0;
    QVariantAnimation* animation_;
};

} // namespace quillotte
