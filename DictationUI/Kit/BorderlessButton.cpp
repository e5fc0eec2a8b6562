#include "DictationUI/Kit/BorderlessButton.h"

#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quillotte {

namespace {
// Room around the title, so that the button is as easy to hit as the
// other buttons of a row without drawing anything there.
constexpr double horizontalPadding = 4;
constexpr double verticalPadding = 4;
} // namespace

BorderlessButton::BorderlessButton(const QString& title, QWidget* parent) : QAbstractButton(parent), title_(title) {
    // Not QAbstractButton::setText, which would read an ampersand as a
    // shortcut mark.
    setAccessibleName(title);
    setFont(titleFont());
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BorderlessButton::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QFont BorderlessButton::titleFont() { return Fonts::systemFont(12, QFont::DemiBold); }

QSize BorderlessButton::sizeHint() const {
    const QFontMetricsF metrics(titleFont());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(title_) + 2 * horizontalPadding)),
            static_cast<int>(std::ceil(metrics.height() + 2 * verticalPadding))};
}

double BorderlessButton::baselineAt(int height) {
    const QFontMetricsF metrics(titleFont());
    return (height - metrics.height()) / 2 + metrics.ascent();
}

double BorderlessButton::inkOpacity() const {
    if (isDown()) return 0.6;
    return isEnabled() ? 1.0 : 0.4;
}

void BorderlessButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(titleFont());
    painter.setPen(Painting::primary(environment_, inkOpacity()));
    painter.drawText(QPointF(horizontalPadding, baselineAt(height())), title_);
}

} // namespace quillotte
