#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QPointF>
#include <QPointer>
#include <QRegion>
#include <QSize>

class QWidget;

namespace quillotte {

namespace platform {
class WaylandConnection;
class WaylandLayerSurface;
struct WaylandPointerEvent;
} // namespace platform

// Shows a widget of ours on a layer-shell surface of the compositor
// (platform::WaylandLayerSurface) instead of in a window of its own: the
// widget is laid out and animated as if shown, drawn off screen into the
// surface whenever it changed (at most once a frame the compositor draws),
// and never takes the keyboard focus. Ordinary windows cannot do that on
// Wayland: the compositor places them and gives them the focus. Clicks pass
// through, except on `inputRegion` (in the widget's coordinates, asked at
// each drawing and at updateInputRegion): there the pointer's events are
// handed to the widget's children as Qt mouse events.
// Main thread; needs a QApplication.
class LayerShellWidgetHost {
public:
    LayerShellWidgetHost(QWidget& widget, std::unique_ptr<platform::WaylandLayerSurface> surface,
                         std::function<QRegion()> inputRegion);
    ~LayerShellWidgetHost();
    LayerShellWidgetHost(const LayerShellWidgetHost&) = delete;
    LayerShellWidgetHost& operator=(const LayerShellWidgetHost&) = delete;

    // A surface of `connection`'s layer shell whose frames reach the main
    // thread through Qt's event loop; none where the compositor has no layer
    // shell. `name` tells the compositor what the surface is.
    static std::unique_ptr<platform::WaylandLayerSurface>
    makeSurface(const std::shared_ptr<platform::WaylandConnection>& connection, const std::string& name);

    // Resizes the widget to `size`, centred `bottomMargin` above the bottom
    // edge of the output.
    void setPlacement(QSize size, int bottomMargin);
    void show();
    void hide();
    bool isShown() const { return shown_; }
    // Draws the widget now (when shown).
    void draw();
    void updateInputRegion();
    // How many pictures were drawn into the surface.
    int drawsForTesting() const { return drawsForTesting_; }

private:
    class UpdateWatcher;
    void handlePointer(const platform::WaylandPointerEvent& event);

    QWidget& widget_;
    std::unique_ptr<platform::WaylandLayerSurface> surface_;
    std::function<QRegion()> inputRegion_;
    bool shown_ = false;
    bool takesPointer_ = false;
    // The widget changed since its last picture.
    bool changed_ = false;
    // A picture was committed whose frame has not come yet.
    bool framePending_ = false;
    int drawsForTesting_ = 0;
    std::unique_ptr<UpdateWatcher> watcher_;
    QPointF pointer_;
    // The widget a press went to gets the moves and the release after it.
    QPointer<QWidget> grab_;
};

} // namespace quillotte
