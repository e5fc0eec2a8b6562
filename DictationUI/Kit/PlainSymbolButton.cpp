/*
 * Draws a lone symbol in the middle of a clickable button, its colour taken from the environment
 * and dimmed by the button's state. The size hint, the baseline and the painting all start from
 * the symbol size for pointSize, so a change to one must be carried to the others.
 */
#include "DictationUI/Kit/PlainSymbolButton.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/SymbolView.h"

#include <QPainter>

#include <cmath>

namespace quillotte {

namespace {
// Room around the symbol, so that it is as easy to hit as the other
// controls of a row without drawing anything there.
constexpr double padding = 4;
} // namespace

PlainSymbolButton::PlainSymbolButton(std::string symbol, bool isDestructive, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), destructive_(isDestructive) {
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PlainSymbolButton::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // The environment affects only the colour, so a repaint is enough and no new layout is needed.
    update();
}

QSize PlainSymbolButton::sizeHint() const {
    const QSizeF symbol = SymbolImage::sizeFor(pointSize);
    // Rounded up so the padding is never cut: a symbol 15.2 wide asks for 23.2 and gets 24.
    return {static_cast<int>(std::ceil(symbol.width() + 2 * padding)),
            static_cast<int>(std::ceil(symbol.height() + 2 * padding))};
}

double PlainSymbolButton::baselineAt(int height) {
    const double symbol = SymbolImage::sizeFor(pointSize).height();
    // The space above the centred symbol plus the baseline's share of its height: at height 24
    // with a symbol 16 high, 4 + 16 × baselineFraction. It must match the centring in paintEvent.
    return (height - symbol) / 2 + SymbolView::baselineFraction * symbol;
}

double PlainSymbolButton::inkOpacity() const {
    if (isDown()) return 0.6;
    return isEnabled() ? 1.0 : 0.4;
}

void PlainSymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF symbol = SymbolImage::sizeFor(pointSize);
    const QRectF box(QPointF((width() - symbol.width()) / 2, (height() - symbol.height()) / 2), symbol);
    QColor ink =
        destructive_ ? Painting::resolve(ColorToken::systemRed, environment_) : Painting::primary(environment_);
    // Multiplied into the ink's own alpha, so an ink at 0.85 is drawn at 0.51 while pressed.
    ink.setAlphaF(float(ink.alphaF() * inkOpacity()));
    SymbolImage::paint(painter, box, symbol_, ink);
}

} // namespace quillotte
