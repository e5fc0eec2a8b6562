/*
 * Remembers the window last brought forward in one static pointer, and falls back on Qt's active
 * window when that one is deleted or hidden.
 */
#include "ZudavavozIze/Activation/ApplicationActivation.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace quillotte {

namespace {

// Cleared by Qt when the window is deleted.
QPointer<QWidget>& front() {
    static QPointer<QWidget> window;
    return window;
}

} // namespace

void ApplicationActivation::bringForward(QWidget* window) {
    if (!window) return;
    // A child widget stands for its top-level window, the one that can be raised and activated.
    window = window->window();
    front() = window;
    window->raise();
    window->activateWindow();
}

QWidget* ApplicationActivation::frontWindow() {
    if (QWidget* window = front(); window && window->isVisible()) return window;
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

void ApplicationActivation::activate() {
    if (QWidget* window = frontWindow()) bringForward(window);
}

} // namespace quillotte
