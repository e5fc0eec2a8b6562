/*
 * Shows the card's view on a Wayland layer surface by passing placement, showing and hiding on to
 * a widget host. The factory decides for each card whether such a surface can be had and otherwise
 * falls back to the Qt window. The view must outlive the host, which works on a reference to it.
 */
#include "ZudavavozIze/EditByVoice/LayerShellEditByVoiceCardWindow.h"

#include "DictationUI/EditByVoice/EditByVoicePanelView.h"
#include "Platform/Wayland/WaylandLayerSurface.h"
#include "ZudavavozIze/EditByVoice/QtEditByVoiceCardWindow.h"
#include "ZudavavozIze/LayerShell/LayerShellWidgetHost.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillotte {

LayerShellEditByVoiceCardWindow::LayerShellEditByVoiceCardWindow(std::unique_ptr<EditByVoicePanelView> view,
                                                                 std::unique_ptr<platform::WaylandLayerSurface> surface)
    : view_(std::move(view)) {
    EditByVoicePanelView* card = view_.get();
    layer_ = std::make_unique<LayerShellWidgetHost>(*view_, std::move(surface),
                                                    [card] { return QRegion(card->cardRect()); });
}

// The host goes first, since it refers to the view and its region callback holds a raw pointer to
// it.
LayerShellEditByVoiceCardWindow::~LayerShellEditByVoiceCardWindow() { layer_.reset(); }

std::function<std::unique_ptr<EditByVoiceCardWindow>(std::unique_ptr<EditByVoicePanelView>)>
LayerShellEditByVoiceCardWindow::factory(std::shared_ptr<platform::WaylandConnection> connection) {
    return [connection = std::move(connection)](
               std::unique_ptr<EditByVoicePanelView> view) -> std::unique_ptr<EditByVoiceCardWindow> {
        auto surface = LayerShellWidgetHost::makeSurface(connection, "quillotte-edit-by-voice");
        // The view is moved only after the surface is known, so either window can still take it.
        if (!surface) return std::make_unique<QtEditByVoiceCardWindow>(std::move(view));
        return std::make_unique<LayerShellEditByVoiceCardWindow>(std::move(view), std::move(surface));
    };
}

void LayerShellEditByVoiceCardWindow::place(QSize size, int bottomGap) {
    // The surface is placed from the output's bottom edge, the card from
    // the usable area's.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With a screen ending at 1079 and a usable area ending at 1039, below is 40, and a gap of 20
    // becomes 60. Without a screen the gap is used as it is.
    const int below = screen ? screen->geometry().bottom() - screen->availableGeometry().bottom() : 0;
    layer_->setPlacement(size, bottomGap + below);
}

void LayerShellEditByVoiceCardWindow::orderFront() { layer_->show(); }

void LayerShellEditByVoiceCardWindow::orderOut() { layer_->hide(); }

bool LayerShellEditByVoiceCardWindow::isOrderedIn() const { return layer_->isShown(); }

} // namespace quillotte
