#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace quillotte::testing {

// The left mouse button going down over the middle of a widget, or up again
// (QEvent::MouseButtonPress or QEvent::MouseButtonRelease).
inline void sendLeftButton(QWidget* widget, QEvent::Type type) {
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace quillotte::testing
