#include "DictationUI/Teach/CoverageRingView.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RingPainter.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Teach/TeachColors.h"

#include <QPainter>

#include <cmath>

namespace quillotte {

CoverageRingView::CoverageRingView(std::int64_t covered, double size, QWidget* parent)
    : QWidget(parent), covered_(covered), size_(size) {
    setAccessibleName(
        QString::fromStdString(TeachStrings::format(TeachStrings::Key::deepAccessibilityRing, {covered_})));
    setFixedSize(sizeHint());
}

void CoverageRingView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize CoverageRingView::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void CoverageRingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, size_, size_);
    if (covered_ >= soundCount) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Painting::resolve(TeachColors::doneFill(), environment_));
        painter.drawEllipse(frame);
        // The check mark symbol as text of 0.42 × size would draw it; our symbol drawings come in one weight: the
        // symbol font's semibold has no stand-in on this system.
        const QSizeF symbol = SymbolImage::sizeFor(size_ * checkScale);
        SymbolImage::paint(painter,
                           QRectF(QPointF((size_ - symbol.width()) / 2, (size_ - symbol.height()) / 2), symbol),
                           "checkmark", Painting::resolve(TeachColors::doneOnBrand(), environment_));
        return;
    }
    const double line = size_ * 0.1;
    // A widget's painting is clipped to its frame: the stroke stays inside the ring's size rather than lose its outer
    // half.
    const QRectF ring = frame.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    RingPainter::circle(painter, ring, line, Painting::resolve(ColorToken::quaternaryLabel, environment_));
    RingPainter::arc(painter, ring, line, Painting::resolve(ColorToken::brandGraphic, environment_),
                     static_cast<double>(std::max<std::int64_t>(covered_, 0)) / double(soundCount));
    TextStyle style;
    style.face = TextStyle::Face::serif;
    style.size = size_ * 0.34;
    style.weight = 500;
    style.tabularDigits = true;
    const QFont font = Painting::font(style);
    painter.setFont(font);
    painter.setPen(Painting::resolve(ColorToken::brandInk, environment_));
    painter.drawText(frame, Qt::AlignCenter, QString::number(covered_));
}

} // namespace quillotte
