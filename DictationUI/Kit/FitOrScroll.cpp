#include "DictationUI/Kit/FitOrScroll.h"

#include <QScrollBar>

namespace quillotte {

FitOrScroll::FitOrScroll(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setWidget(content);
    content->resize(content->sizeHint());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool FitOrScroll::isScrolling() const { return widget() && widget()->sizeHint().width() > viewport()->width(); }

QSize FitOrScroll::sizeHint() const { return widget() ? widget()->sizeHint() : QSize(); }

QSize FitOrScroll::minimumSizeHint() const { return {0, widget() ? widget()->sizeHint().height() : 0}; }

void FitOrScroll::contentChanged() {
    if (widget()) widget()->resize(widget()->sizeHint());
    updateGeometry();
    if (!opened_) return;
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
}

void FitOrScroll::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (widget()) widget()->resize(widget()->sizeHint());
    // Opening on the trailing end.
    if (!opened_) horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
}

void FitOrScroll::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    if (!opened_) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
        opened_ = true;
    }
}

} // namespace quillotte
