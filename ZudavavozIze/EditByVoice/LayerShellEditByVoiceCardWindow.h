#pragma once

#include "ZudavavozIze/EditByVoice/EditByVoiceCardWindow.h"

#include <functional>
#include <memory>

namespace quillotte {

namespace platform {
class WaylandConnection;
class WaylandLayerSurface;
} // namespace platform

class LayerShellWidgetHost;

// The card on a Wayland session: drawn on a layer-shell surface of the
// compositor's overlay layer (LayerShellWidgetHost), which never takes the
// keyboard focus. An ordinary window there is focused by the compositor
// when it maps, and the edit's Ctrl+V would reach the card instead of the
// field. The card takes the pointer's clicks (its Revert button); around it
// they pass through. Main thread; needs a QApplication.
class LayerShellEditByVoiceCardWindow final : public EditByVoiceCardWindow {
public:
    LayerShellEditByVoiceCardWindow(std::unique_ptr<EditByVoicePanelView> view,
                                    std::unique_ptr<platform::WaylandLayerSurface> surface);
    ~LayerShellEditByVoiceCardWindow() override;

    // Makes the card's window over a layer surface of `connection`, or a
    // QtEditByVoiceCardWindow where there is no connection or the compositor
    // offers no layer shell.
    static std::function<std::unique_ptr<EditByVoiceCardWindow>(std::unique_ptr<EditByVoicePanelView>)>
    factory(std::shared_ptr<platform::WaylandConnection> connection);

    EditByVoicePanelView& view() override { return *view_; }
    void place(QSize size, int bottomGap) override;
    void orderFront() override;
    void orderOut() override;
    bool isOrderedIn() const override;

private:
    std::unique_ptr<EditByVoicePanelView> view_;
    std::unique_ptr<LayerShellWidgetHost> layer_;
};

} // namespace quillotte
