#pragma once

#include "ZudavavozIze/Pill/PillPanel.h"

#include <functional>
#include <memory>

#include <QRegion>
#include <QWidget>

namespace quillotte {

namespace platform {
class WaylandConnection;
class WaylandLayerSurface;
} // namespace platform

class LayerShellWidgetHost;
class PillHostView;
class PillPanelController;
class QtPillAnnouncer;

// The pill's panel on a Wayland session: the same PillHostView as on X11,
// shown on a layer-shell surface of the compositor's overlay layer at the
// bottom centre of the output (LayerShellWidgetHost), which never takes the
// keyboard focus. Clicks pass through, except on what the view draws while
// it takes clicks (its buttons, a capsule that cancels).
// Main thread; needs a QApplication.
class LayerShellPillPanel final : public PillPanel {
public:
    LayerShellPillPanel(PillPanelController& controller, std::unique_ptr<platform::WaylandLayerSurface> surface);
    ~LayerShellPillPanel() override;

    void setFrame(const ScreenRect& frame) override;
    ScreenRect frame() const override { return frame_; }
    void orderFront() override;
    void orderOut() override;
    bool isOrderedIn() const override;
    void setIgnoresMouseEvents(bool ignores) override;
    void setEnvironment(const ViewEnvironment& environment) override;
    bool ignoresMouseEvents() const { return ignoresMouse_; }

    // Builds the panel on the controller's first use, over a layer surface
    // of `connection`; a QtPillPanel (a tool window above the others that
    // takes no focus, placed by the compositor) where there is no
    // connection or the compositor offers no layer shell.
    static std::function<std::unique_ptr<PillPanel>(PillPanelController&)>
    factory(std::shared_ptr<QtPillAnnouncer> announcer, std::shared_ptr<platform::WaylandConnection> connection);

    PillHostView* host() const { return host_; }

private:
    QRegion inputRegion() const;

    std::unique_ptr<QWidget> widget_;
    PillHostView* host_ = nullptr;
    std::unique_ptr<LayerShellWidgetHost> layer_;
    ScreenRect frame_;
    bool ignoresMouse_ = true;
};

} // namespace quillotte
