#include "DictationUI/Kit/SwitchToggle.h"

#include "DictationUI/Kit/Painting.h"

#include <QPainter>
#include <QPainterPath>

namespace quillotte {

SwitchToggle::SwitchToggle(const ViewEnvironment& environment, QWidget* parent)
    : QCheckBox(parent), environment_(environment) {
    setFixedSize(trackWidth, trackHeight);
    setCursor(Qt::PointingHandCursor);
}

void SwitchToggle::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

void SwitchToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    QPainterPath path;
    path.addRoundedRect(track, radius, radius);
    const QColor accent = Painting::resolve(ColorToken::accent, environment_);
    if (isChecked()) {
        painter.fillPath(path, accent);
    } else {
        painter.fillPath(path, Painting::primary(environment_, offFill));
        painter.setPen(QPen(Painting::primary(environment_, offOutline), 1));
        painter.drawPath(path);
    }
    const double inset = 2;
    const double side = track.height() - 2 * inset;
    const double x = isChecked() ? track.right() - inset - side : track.left() + inset;
    const QRectF knob(x, track.top() + inset, side, side);
    QColor rim(0, 0, 0);
    rim.setAlphaF(0.25f);
    painter.setPen(QPen(rim, 0.5));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(knob);
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        QColor ring = accent;
        ring.setAlphaF(0.6f);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

} // namespace quillotte
