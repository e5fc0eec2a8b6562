/*
 * Widens the style's size hint where the label, with any icon and a gap of 4, would lack its
 * padding.
 */
#include "DictationUI/Kit/BorderedButton.h"

#include <QFontMetricsF>

#include <algorithm>

namespace quillotte {

BorderedButton::BorderedButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {}

QSize BorderedButton::sizeHint() const {
    const QSize hint = QPushButton::sizeHint();
    int content = fontMetrics().horizontalAdvance(text());
    if (!icon().isNull()) content += iconSize().width() + 4;
    // A content width of 100 needs 100 + 2 * 14 = 128; a wider style hint wins.
    return {std::max(hint.width(), content + 2 * ButtonMetrics::labelPadding), hint.height()};
}

QSize BorderedButton::minimumSizeHint() const { return sizeHint(); }

double BorderedButton::baselineAt(int height) const {
    const QFontMetricsF metrics(font());
    return (height - metrics.height()) / 2 + metrics.ascent();
}

} // namespace quillotte
