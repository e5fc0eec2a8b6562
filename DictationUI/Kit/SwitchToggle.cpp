/*
 * Draws a check box as a track with a sliding knob, leaving the checked state and toggling to
 * QCheckBox. trackSize fixes the dimensions, and trackRect and knobRect derive the geometry that
 * paintEvent draws. Whether environment_ holds a value decides between environment and palette
 * colours.
 */
#include "DictationUI/Kit/SwitchToggle.h"

#include "DictationUI/Kit/Painting.h"

#include <QPainter>
#include <QPainterPath>

namespace quillotte {

SwitchToggle::SwitchToggle(QWidget* parent) : QCheckBox(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

SwitchToggle::SwitchToggle(const ViewEnvironment& environment, QWidget* parent)
    : SwitchToggle(environment, Size::small, parent) {}

// With a fixed size, a layout can't stretch the control; the palette constructor relies on its
// size policy and sizeHint instead.
SwitchToggle::SwitchToggle(const ViewEnvironment& environment, Size size, QWidget* parent)
    : QCheckBox(parent), size_(size), environment_(environment) {
    setFixedSize(trackSize(size_));
    setCursor(Qt::PointingHandCursor);
}

void SwitchToggle::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize SwitchToggle::trackSize(Size size) {
    switch (size) {
    case Size::small:
        return {32, 18};
    case Size::mini:
        return {26, 15};
    case Size::regular:
        break;
    }
    return {38, 22};
}

QSize SwitchToggle::sizeHint() const { return trackSize(size_); }

QSize SwitchToggle::minimumSizeHint() const { return sizeHint(); }

// Centres the track in whatever size the widget has: a regular track in a widget 30 high starts at
// y = 4.
QRectF SwitchToggle::trackRect() const {
    const QSize track = trackSize(size_);
    return QRectF((width() - track.width()) / 2.0, (height() - track.height()) / 2.0, track.width(), track.height());
}

// In the regular size the knob is 22 - 2 * 2 = 18 wide. In a widget 38 wide its left edge is at 2
// when off and at 38 - 2 - 18 = 18 when on.
QRectF SwitchToggle::knobRect() const {
    const QRectF track = trackRect();
    const double side = track.height() - 2 * knobInset;
    const double left = isChecked() ? track.right() - knobInset - side : track.left() + knobInset;
    return {left, track.top() + knobInset, side, side};
}

// A click anywhere in the widget toggles it, not just where the style would place a check box
// indicator.
bool SwitchToggle::hitButton(const QPoint& position) const { return rect().contains(position); }

void SwitchToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    const QRectF track = trackRect();
    const double radius = track.height() / 2;
    const QColor tint = environment_ ? Painting::resolve(ColorToken::accent, *environment_)
                                     : palette().color(QPalette::Active, QPalette::Highlight);
    QPainterPath path;
    // The half-unit inset keeps the one-unit outline, which is centred on the path, within the
    // track.
    path.addRoundedRect(environment_ ? track.adjusted(0.5, 0.5, -0.5, -0.5) : track, radius, radius);
    if (isChecked()) {
        painter.fillPath(path, tint);
    } else if (environment_) {
        painter.fillPath(path, Painting::primary(*environment_, offFill));
        painter.setPen(QPen(Painting::primary(*environment_, offOutline), 1));
        painter.drawPath(path);
    } else {
        QColor off = palette().color(QPalette::WindowText);
        off.setAlphaF(offFill);
        painter.fillPath(path, off);
    }
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        QColor ring = tint;
        ring.setAlphaF(0.5f);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
    QColor shade(0, 0, 0, 40);
    painter.setPen(QPen(shade, 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect());
}

} // namespace quillotte
