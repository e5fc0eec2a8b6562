/*
 * Shows one symbol at a fixed size, painted through SymbolImage in the palette's text colour.
 */
#include "DictationUI/Kit/SymbolView.h"

#include "DictationUI/Kit/SymbolImage.h"

#include <QPainter>

namespace quillotte {

SymbolView::SymbolView(std::string symbol, double pointSize, double inkOpacity, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), pointSize_(pointSize), inkOpacity_(inkOpacity) {
    setFixedSize(SymbolImage::sizeFor(pointSize_).toSize());
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = palette().windowText().color();
    // The opacity multiplies the palette's own alpha: 0.8 at an inkOpacity of 0.5 gives 0.4.
    ink.setAlphaF(ink.alphaF() * inkOpacity_);
    SymbolImage::paint(painter, QRectF(rect()), symbol_, ink);
}

} // namespace quillotte
