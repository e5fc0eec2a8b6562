/*
 * Paints a fixed row of dots; size and positions follow from the count, and the shown index picks
 * the stronger opacity.
 */
#include "DictationUI/Voice/CarouselDots.h"

#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"

#include <QPainter>

#include <algorithm>

namespace quillotte {

// A negative count becomes 0 and paints nothing. A shown index outside the row leaves all dots at
// the weaker opacity.
CarouselDots::CarouselDots(int count, int shown, QWidget* parent)
    : QWidget(parent), count_(std::max(count, 0)), shown_(shown) {
    // The cards say which one is shown.
    hideFromAccessibility(*this);
    setObjectName("carouselDots");
    hideFromAccessibility(*this);
    setFixedSize(sizeHint());
}

void CarouselDots::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

// Three dots take 3 × 6 + 2 × 8 = 34; without the check, no dots would give -8.
QSize CarouselDots::sizeHint() const { return {count_ > 0 ? count_ * diameter + (count_ - 1) * spacing : 0, diameter}; }

QRectF CarouselDots::dotRect(int index) const {
    // Dot 2 starts at 2 × 14 = 28 and ends at 34, the row's full width.
    return QRectF(index * (diameter + spacing), (height() - diameter) / 2.0, diameter, diameter);
}

void CarouselDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count_; ++i) {
        painter.setBrush(Painting::primary(environment_, i == shown_ ? shownOpacity : otherOpacity));
        painter.drawEllipse(dotRect(i));
    }
}

} // namespace quillotte
