#include "DictationUI/Kit/BorderedButton.h"

#include <algorithm>

namespace quillotte {

BorderedButton::BorderedButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {}

QSize BorderedButton::sizeHint() const {
    const QSize hint = QPushButton::sizeHint();
    int content = fontMetrics().horizontalAdvance(text());
    if (!icon().isNull()) content += iconSize().width() + 4;
    return {std::max(hint.width(), content + 2 * ButtonMetrics::labelPadding), hint.height()};
}

QSize BorderedButton::minimumSizeHint() const { return sizeHint(); }

} // namespace quillotte
