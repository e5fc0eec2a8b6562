/*
 * Sizes and paints a tool button like a push button, with the label and a small arrow drawn as one
 * centred block. contentSize measures that block for both sizeHint and paintEvent, so the room
 * asked for matches the room drawn in. Pressing and the menu itself are left to QToolButton.
 */
#include "DictationUI/Kit/MenuButton.h"

#include "DictationUI/Kit/BorderedButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace quillotte {

MenuButton::MenuButton(const QString& text, QWidget* parent) : QToolButton(parent) {
    setText(text);
    // The default mode would open the menu only after the button had been held for a while.
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QSize MenuButton::contentSize() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(text()) + arrowGap + arrowSize, std::max(metrics.height(), arrowSize)};
}

QSize MenuButton::sizeHint() const {
    ensurePolished();
    // A push button's margins and height around the label and the arrow,
    // so that it stands beside one as its equal.
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    const QSize content = contentSize();
    const QSize hint = style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
    // The style's width stands unless it leaves less than labelPadding at either end of the block.
    return {std::max(hint.width(), content.width() + 2 * ButtonMetrics::labelPadding), hint.height()};
}

QSize MenuButton::minimumSizeHint() const { return sizeHint(); }

void MenuButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    // Down while pressed and while its menu is open.
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    // An auto-raise button gets its bevel while down or, if enabled, under the pointer; hovering
    // over a disabled one draws none.
    if (!autoRaise() || isDown() || (isEnabled() && underMouse()))
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // The label and the arrow, centred together.
    const QSize content = contentSize();
    // With a label 50 wide the block is 50 + 4 + 8 = 62, so in a button 100 wide left is 19, the
    // label ends at 69 and the arrow starts at 73. visualRect mirrors both for right-to-left
    // layouts.
    const int left = (width() - content.width()) / 2;
    const QRect label =
        QStyle::visualRect(layoutDirection(), rect(), QRect(left, 0, content.width() - arrowGap - arrowSize, height()));
    style()->drawItemText(&painter, label, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text(),
                          QPalette::ButtonText);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect =
        QStyle::visualRect(layoutDirection(), rect(),
                           QRect(left + content.width() - arrowSize, (height() - arrowSize) / 2, arrowSize, arrowSize));
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
}

} // namespace quillotte
