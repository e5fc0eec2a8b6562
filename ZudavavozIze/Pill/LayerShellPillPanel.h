#pragma once

#include "ZudavavozIze/Pill/PillPanel.h"

#include <functional>
#include <memory>

#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace quillotte {

namespace platform {
class WaylandConnection;
class WaylandLayerSurface;
struct WaylandPointerEvent;
} // namespace platform

class PillHostView;
class PillPanelController;
class QtPillAnnouncer;
struct ViewEnvironment;

// The pill's panel on a Wayland session: the same PillHostView as on X11,
// drawn off screen and shown on a layer-shell surface of the compositor's
// overlay layer (platform::WaylandLayerSurface) at the bottom centre of the
// output, which never takes the keyboard focus. Ordinary windows cannot do
// that on Wayland: the compositor places them and gives them the focus.
// While shown, each frame the compositor draws brings the next drawing.
// Clicks pass through, except on what the view draws while it takes clicks
// (its buttons, a capsule that cancels): there the pointer's events are
// handed to the view's widgets as Qt mouse events.
// Main thread; needs a QApplication.
class LayerShellPillPanel final : public PillPanel {
public:
    LayerShellPillPanel(PillPanelController& controller, std::function<ViewEnvironment()> environment,
                        std::unique_ptr<platform::WaylandLayerSurface> surface);
    ~LayerShellPillPanel() override;

    void setFrame(const ScreenRect& frame) override;
    ScreenRect frame() const override { return frame_; }
    void orderFront() override;
    void orderOut() override;
    bool isOrderedIn() const override { return shown_; }
    void setIgnoresMouseEvents(bool ignores) override;
    bool ignoresMouseEvents() const { return ignoresMouse_; }

    // Builds the panel on the controller's first use, over a layer surface
    // of `connection`; a QtPillPanel (a tool window above the others that
    // takes no focus, placed by the compositor) where there is no
    // connection or the compositor offers no layer shell.
    static std::function<std::unique_ptr<PillPanel>(PillPanelController&)>
    factory(std::function<ViewEnvironment()> environment, std::shared_ptr<QtPillAnnouncer> announcer,
            std::shared_ptr<platform::WaylandConnection> connection);

    PillHostView* host() const { return host_; }

private:
    void draw();
    void updateInputRegion();
    void handlePointer(const platform::WaylandPointerEvent& event);

    std::unique_ptr<QWidget> widget_;
    PillHostView* host_ = nullptr;
    std::unique_ptr<platform::WaylandLayerSurface> surface_;
    ScreenRect frame_;
    bool shown_ = false;
    bool ignoresMouse_ = true;
    QPointF pointer_;
    // The widget a press went to gets the moves and the release after it.
    QPointer<QWidget> grab_;
};

} // namespace quillotte
