/*
 * Paints the panel's dark body and hairline as two stacked child layers and cuts the window to the
 * same outline. Changes of size, growth and arrow edge meet in layoutChrome, which builds one
 * path, gives it to both layers and remakes the mask only if its key changed. A running growth
 * animation takes the same way through setGrowth. A new arrow position is only stored, so it shows
 * once layoutChrome runs again.
 */
#include "ZudavavozIze/Panel/PanelBackdropView.h"

#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QVariantAnimation>

namespace quillotte {

PanelChromeView::PanelChromeView(Part part, QWidget* parent) : QWidget(parent), part_(part) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PanelChromeView::setPath(QPainterPath path) {
    path_ = std::move(path);
    update();
}

void PanelChromeView::setFillAlpha(double alpha) {
    fillAlpha_ = alpha;
    update();
}

QColor PanelChromeView::fillColor() { return QColor(28, 28, 30); }

void PanelChromeView::paintEvent(QPaintEvent*) {
    // No path exists before the first layout; until then the layer draws nothing.
    if (!path_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (part_ == Part::border) {
        // Clipped to the outline, so only the inner half of the 2-point stroke shows.
        painter.setClipPath(*path_);
        QColor white(255, 255, 255);
        white.setAlphaF(0.12f);
        painter.setPen(QPen(white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(*path_);
        return;
    }
    QColor fill = fillColor();
    fill.setAlphaF(float(fillAlpha_));
    painter.fillPath(*path_, fill);
}

PanelBackdropView::PanelBackdropView(QWidget* parent)
    : QWidget(parent), fill_(new PanelChromeView(PanelChromeView::Part::fill, this)),
      border_(new PanelChromeView(PanelChromeView::Part::border, this)), animation_(new QVariantAnimation(this)) {
    // No desktop here blurs what lies behind a window for it: the translucent fill stands without the HUD material,
    // and the outline's mask is a region (a window's shape has no soft edge).
    setAttribute(Qt::WA_TranslucentBackground);
    // The hairline has to lie above the fill, which would otherwise dim or cover it.
    border_->raise();
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setGrowth(value.toDouble()); });
    applyFillMode();
}

void PanelBackdropView::setOpaqueFill(bool opaque) {
    if (opaque == opaque_) return;
    opaque_ = opaque;
    applyFillMode();
}

void PanelBackdropView::applyFillMode() {
    // The layer's alpha and the window's translucency change together: 1.0 with an opaque window,
    // 0.85 with a translucent one.
    fill_->setFillAlpha(opaque_ ? 1.0 : PanelChromeView::translucentAlpha);
    setAttribute(Qt::WA_TranslucentBackground, !opaque_);
}

void PanelBackdropView::setArrowOnBottom(bool onBottom) {
    if (onBottom == arrowOnBottom_) return;
    arrowOnBottom_ = onBottom;
    // The mask's key holds the unflipped outline and the size, not the arrow's edge. Without this
    // reset the turned outline would match the old key and keep the old mask.
    maskedFor_.reset();
    layoutChrome();
}

void PanelBackdropView::setGrowth(double growth) {
    if (growth == growth_) return;
    growth_ = growth;
    layoutChrome();
}

void PanelBackdropView::animateGrowth(double target, double seconds, bool easeOut) {
    // Stopped first, so an earlier run cannot overwrite the new target. The new run starts from
    // the current growth, so a panel closed halfway through opening shrinks from there without a
    // jump.
    animation_->stop();
    if (seconds <= 0) {
        setGrowth(target);
        return;
    }
    animation_->setStartValue(growth_);
    animation_->setEndValue(target);
    animation_->setDuration(int(seconds * 1000));
    animation_->setEasingCurve(easeOut ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    animation_->start();
}

void PanelBackdropView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChrome();
}

void PanelBackdropView::layoutChrome() {
    const double w = width();
    // The top 10 points belong to the arrow: a view 650 tall has a body of 640. A view shorter
    // than the arrow gets an empty body, not a negative one.
    const double bodyHeight = std::max(double(height()) - PanelShape::arrowHeight, 0.0);
    const PanelShape::Growth g = PanelShape::grown({0, 0, w, bodyHeight}, arrowX_, growth_);
    QPainterPath path = PanelShape::outline(g, height());
    // Maps y to height - y, so the arrow's tip goes from the top edge to the bottom one while x
    // stays.
    if (arrowOnBottom_) path = QTransform(1, 0, 0, -1, 0, height()).map(path);
    for (PanelChromeView* part : {fill_, border_}) {
        part->setGeometry(rect());
        part->setPath(path);
    }
    // Both layers have their path by now; only the costlier mask is skipped when outline and size
    // are the same.
    if (maskedFor_ == g && maskedSize_ == size()) return;
    maskedFor_ = g;
    maskedSize_ = size();
    ++maskBuilds_;
    if (width() <= 0 || height() <= 0) {
        clearMask();
        return;
    }
    setMask(QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill));
}

} // namespace quillotte
