#include "DictationUI/Kit/SwitchToggle.h"

#include <QPainter>
#include <QPainterPath>

namespace quillotte {

SwitchToggle::SwitchToggle(QWidget* parent) : QCheckBox(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SwitchToggle::sizeHint() const { return {trackWidth, trackHeight}; }

QSize SwitchToggle::minimumSizeHint() const { return sizeHint(); }

QRectF SwitchToggle::trackRect() const {
    return QRectF((width() - trackWidth) / 2.0, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
}

QRectF SwitchToggle::knobRect() const {
    const QRectF track = trackRect();
    const double side = track.height() - 2 * knobInset;
    const double left = isChecked() ? track.right() - knobInset - side : track.left() + knobInset;
    return {left, track.top() + knobInset, side, side};
}

bool SwitchToggle::hitButton(const QPoint& position) const { return rect().contains(position); }

void SwitchToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    const QRectF track = trackRect();
    const double radius = track.height() / 2;
    QColor off = palette().color(QPalette::WindowText);
    off.setAlphaF(0.16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? palette().color(QPalette::Active, QPalette::Highlight) : off);
    painter.drawRoundedRect(track, radius, radius);
    if (hasFocus()) {
        QColor ring = palette().color(QPalette::Active, QPalette::Highlight);
        ring.setAlphaF(0.5);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
    const QRectF knob = knobRect();
    QColor shade(0, 0, 0, 40);
    painter.setPen(QPen(shade, 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
}

} // namespace quillotte
