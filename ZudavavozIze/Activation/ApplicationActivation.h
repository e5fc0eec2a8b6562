#pragma once

class QWidget;

namespace quillotte {

// Bringing the application forward, as far as the desktop lets an application
// do it: the window is raised and asked to become the active window (the
// window manager or compositor has the last word on the focus). Every window
// of ours that comes forward goes through `bringForward`, so that the
// application's front window is known when it is activated as a whole.
// Main thread only.
class ApplicationActivation {
public:
    // Raises the window, asks for it to be active, and makes it the front one.
    static void bringForward(QWidget* window);
    // Brings the front window forward again: the one brought forward last
    // while it is still shown, else the active one; nothing without either.
    static void activate();
    // The window `activate` would bring forward; none: nothing to do.
    static QWidget* frontWindow();
};

} // namespace quillotte
