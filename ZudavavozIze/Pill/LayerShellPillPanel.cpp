/*
 * Shows the pill's host view inside a plain widget that LayerShellWidgetHost puts on a Wayland
 * layer surface. The controller pushes the frame, visibility, environment and click handling in;
 * the view reports its size and whether it takes clicks back through callbacks. The layer host
 * asks inputRegion where clicks land, so the setters that can change the answer call
 * updateInputRegion afterwards.
 */
#include "ZudavavozIze/Pill/LayerShellPillPanel.h"

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Pill/PillHostView.h"
#include "Platform/Wayland/WaylandLayerSurface.h"
#include "ZudavavozIze/LayerShell/LayerShellWidgetHost.h"
#include "ZudavavozIze/Pill/PillPanelController.h"
#include "ZudavavozIze/Pill/QtPillPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace quillotte {

LayerShellPillPanel::LayerShellPillPanel(PillPanelController& controller,
                                         std::unique_ptr<platform::WaylandLayerSurface> surface)
    : widget_(std::make_unique<QWidget>()) {
    Fonts::load();
    // host_ is still null at this point. Should the region be asked for this early, inputRegion
    // returns before reading host_, because ignoresMouse_ starts out true.
    layer_ = std::make_unique<LayerShellWidgetHost>(*widget_, std::move(surface), [this] { return inputRegion(); });
    widget_->resize(120, 66);
    auto* layout = new QVBoxLayout(widget_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    host_ = new PillHostView(controller.model(), widget_.get());
    layout->addWidget(host_);
    // The controller owns this panel, so a strong pointer in the view's callbacks would form a
    // cycle that keeps both alive.
    std::weak_ptr<PillPanelController> weak = controller.weak_from_this();
    host_->setCallbacks({
        [weak](QSizeF size) {
            if (auto c = weak.lock()) c->contentSizeChanged({size.width(), size.height()});
        },
        [weak](bool accepts) {
            if (auto c = weak.lock()) c->acceptsMouseChanged(accepts);
        },
        [] {},
    });
}

LayerShellPillPanel::~LayerShellPillPanel() {
    host_->setCallbacks({});
    // The layer host refers to widget_ and its callback reads host_, a child of widget_, so it
    // goes while both still exist.
    layer_.reset();
}

std::function<std::unique_ptr<PillPanel>(PillPanelController&)>
LayerShellPillPanel::factory(std::shared_ptr<QtPillAnnouncer> announcer,
                             std::shared_ptr<platform::WaylandConnection> connection) {
    return [announcer = std::move(announcer),
            connection = std::move(connection)](PillPanelController& controller) -> std::unique_ptr<PillPanel> {
        auto surface = LayerShellWidgetHost::makeSurface(connection, "quillotte-pill");
        if (!surface) {
            auto window = std::make_unique<QtPillPanel>(controller);
            if (announcer) announcer->setTarget(window->host());
            return window;
        }
        auto panel = std::make_unique<LayerShellPillPanel>(controller, std::move(surface));
        if (announcer) announcer->setTarget(panel->host());
        return panel;
    };
}

void LayerShellPillPanel::setFrame(const ScreenRect& frame) {
    frame_ = frame;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // QRect::bottom() is the last row inside the screen, hence the + 1. On a 1080 high screen at y
    // 0, a frame ending at 1046 gives a bottom margin of 34; a frame reaching below the screen
    // gives a negative one. Without a screen the margin is 0.
    const double screenBottom = screen ? screen->geometry().bottom() + 1 : frame.maxY();
    layer_->setPlacement(QSize(int(std::lround(frame.width)), int(std::lround(frame.height))),
                         int(std::lround(screenBottom - frame.maxY())));
}

void LayerShellPillPanel::orderFront() { layer_->show(); }

void LayerShellPillPanel::orderOut() { layer_->hide(); }

bool LayerShellPillPanel::isOrderedIn() const { return layer_->isShown(); }

void LayerShellPillPanel::setEnvironment(const ViewEnvironment& environment) {
    host_->setEnvironment(environment);
    layer_->updateInputRegion();
}

void LayerShellPillPanel::setIgnoresMouseEvents(bool ignores) {
    ignoresMouse_ = ignores;
    layer_->updateInputRegion();
}

QRegion LayerShellPillPanel::inputRegion() const {
    if (ignoresMouse_) return {};
    // The drawn region is relative to the host view, so it is shifted by the view's position in
    // the widget.
    return host_->drawnRegion().translated(host_->pos());
}

} // namespace quillotte
