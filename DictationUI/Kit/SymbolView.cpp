#include "DictationUI/Kit/SymbolView.h"

#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"

#include <QPainter>

#include <cmath>

namespace quillotte {

SymbolView::SymbolView(std::string symbol, double pointSize, double inkOpacity, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), pointSize_(pointSize), inkOpacity_(inkOpacity) {
    hideFromAccessibility(*this);
    const QSizeF size = SymbolImage::sizeFor(pointSize_);
    setFixedSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = palette().windowText().color();
    ink.setAlphaF(ink.alphaF() * inkOpacity_);
    const QSizeF size = SymbolImage::sizeFor(pointSize_);
    const QRectF box((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    SymbolImage::paint(painter, box, symbol_, ink);
}

} // namespace quillotte
