#pragma once

#include "Platform/Panel/OverlayWindowSystem.h"
#include "ZudavavozIze/Pill/PillPanel.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace quillotte {

class PillHostView;
class PillPanelController;

// The pill's panel on the desktop: a frameless Qt::Tool window that is
// shown without activating, never accepts the focus, stays above other
// windows and on every workspace (_NET_WM_STATE_STICKY, _NET_WM_DESKTOP all),
// and hosts PillHostView. Clicks pass through (an empty X input shape,
// Qt::WindowTransparentForInput) except where the host view takes them.
//
// Keeping the focus where it is stays the window manager's business on a
// real desktop: the window asks for no input (WM_HINTS input false) and the
// X server never moves the focus by itself. Without a compositing manager a
// translucent window would show black around its shapes, so it is then
// shaped to what it draws (XShape through QWidget::setMask).
//
// On Wayland (where the compositor has no layer shell) it is an ordinary
// window, which the compositor places and may give the keyboard focus as it
// maps it, whatever the window asks: then the window is withdrawn at once,
// so the focus goes back and the text lands where it belongs, and it is not
// shown again in this run (the log says so).
//
// Main thread; needs a QApplication on the xcb, wayland or offscreen
// platform.
class QtPillPanel final : public PillPanel {
public:
    // The window system is X11's (through Qt's connection) when none is given.
    explicit QtPillPanel(PillPanelController& controller,
                         std::shared_ptr<platform::OverlayWindowSystem> windowSystem = nullptr);
    ~QtPillPanel() override;

    void setFrame(const ScreenRect& frame) override;
    ScreenRect frame() const override;
    void orderFront() override;
    void orderOut() override;
    bool isOrderedIn() const override;
    void setIgnoresMouseEvents(bool ignores) override;
    void setEnvironment(const ViewEnvironment& environment) override;

    // Builds a QtPillPanel on the controller's first use; the announcer, if
    // given, announces through the panel once it exists.
    static std::function<std::unique_ptr<PillPanel>(PillPanelController&)>
    factory(std::shared_ptr<class QtPillAnnouncer> announcer = nullptr);

    QWidget* window() const;
    PillHostView* host() const;
    bool ignoresMouseEvents() const { return ignoresMouse_; }
    // Whether the window is shaped because no compositor draws its alpha.
    bool isShaped() const { return shaped_; }
    // Whether the compositor gave the window the focus and it was withdrawn.
    bool isWithdrawn() const { return withdrawn_; }

private:
    void updateShape();
    void withdrawIfFocused();

    struct Window;
    std::unique_ptr<Window> w_;
    std::shared_ptr<platform::OverlayWindowSystem> windowSystem_;
    bool ignoresMouse_ = true;
    bool shaped_ = false;
    bool withdrawn_ = false;
};

// The screens through Qt: the primary screen's available geometry.
class QtPillScreens final : public PillScreens {
public:
    QtPillScreens();
    ~QtPillScreens() override;
    std::optional<ScreenRect> mainVisibleFrame() override;
    void observe(std::function<void()> changed) override;

private:
    struct Observer;
    std::unique_ptr<Observer> observer_;
};

// Announcements through Qt's accessibility bridge (AT-SPI): the text becomes
// the description of the announcing widget, sent as an alert for high
// priority and as a description change for medium.
class QtPillAnnouncer final : public PillAnnouncer {
public:
    void setTarget(QWidget* widget);
    void announce(const std::string& text, int priority) override;
    const std::string& lastText() const { return last_; }

private:
    QPointer<QWidget> target_;
    std::string last_;
};

} // namespace quillotte
