#include "DictationUI/Kit/MenuButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace quillotte {

MenuButton::MenuButton(const QString& text, QWidget* parent) : QToolButton(parent) {
    setText(text);
    setPopupMode(QToolButton::InstantPopup);
}

int MenuButton::arrowRoom() const {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this) + arrowGap;
}

QSize MenuButton::sizeHint() const { return QToolButton::sizeHint() + QSize(arrowRoom(), 0); }

QSize MenuButton::minimumSizeHint() const { return QToolButton::minimumSizeHint() + QSize(arrowRoom(), 0); }

void MenuButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The frame and the arrow over the whole button, then the label in the
    // part the arrow leaves free.
    const QString text = option.text;
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    option.text = text;
    option.features &= ~QStyleOptionToolButton::HasMenu;
    const int room = arrowRoom();
    option.rect =
        layoutDirection() == Qt::RightToLeft ? rect().adjusted(room, 0, 0, 0) : rect().adjusted(0, 0, -room, 0);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.rect.adjust(frame, frame, -frame, -frame);
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
}

} // namespace quillotte
