/*
 * Slides a child widget, kept at its ideal size, under a narrower viewport. User scrolling enters
 * through scrollTo(), which also decides whether the trailing end is followed; layout changes go
 * straight to place(), which leaves that decision alone.
 */
#include "DictationUI/Kit/FitOrScroll.h"

#include <QWheelEvent>

#include <algorithm>

namespace quillotte {

FitOrScroll::FitOrScroll(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
    content_->setParent(this);
    content_->resize(content_->sizeHint());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int FitOrScroll::maximumOffset() const { return std::max(0, content_->sizeHint().width() - width()); }

void FitOrScroll::scrollTo(int offset) {
    place(offset);
    // Compared after clamping, so overshooting the end counts as reaching it. Content that fits
    // has a maximum of 0 and therefore follows the end as well.
    followsEnd_ = offset_ == maximumOffset();
}

void FitOrScroll::place(int offset) {
    // Content 500 wide in a width of 300 can move by 200 at most; an offset of 250 becomes 200 and
    // the content sits at x -200.
    offset_ = std::clamp(offset, 0, maximumOffset());
    content_->move(-offset_, 0);
    if (placed_) placed_(offset_);
}

QSize FitOrScroll::sizeHint() const { return content_->sizeHint(); }

QSize FitOrScroll::minimumSizeHint() const { return {0, content_->sizeHint().height()}; }

void FitOrScroll::contentChanged() {
    content_->resize(content_->sizeHint());
    updateGeometry();
    place(followsEnd_ ? maximumOffset() : offset_);
}

void FitOrScroll::resizeEvent(QResizeEvent*) {
    content_->resize(content_->sizeHint());
    place(followsEnd_ ? maximumOffset() : offset_);
}

void FitOrScroll::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    place(followsEnd_ ? maximumOffset() : offset_);
}

void FitOrScroll::wheelEvent(QWheelEvent* event) {
    if (!isScrolling()) {
        // Left unaccepted, so that a scrolling parent can take the wheel.
        event->ignore();
        return;
    }
    const QPoint pixels = event->pixelDelta();
    // Angles come in eighths of a degree: a usual notch of 120 is 15 degrees and scrolls 30
    // pixels. They are used only when there is no pixel delta, and a vertical wheel scrolls
    // sideways when there is no horizontal movement.
    const QPoint degrees = event->angleDelta() / 8;
    int delta = 0;
    if (!pixels.isNull()) delta = pixels.x() != 0 ? pixels.x() : pixels.y();
    else if (!degrees.isNull()) delta = (degrees.x() != 0 ? degrees.x() : degrees.y()) * 2;
    scrollTo(offset_ - delta);
    event->accept();
}

} // namespace quillotte
