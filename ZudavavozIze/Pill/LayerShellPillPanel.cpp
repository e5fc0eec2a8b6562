#include "ZudavavozIze/Pill/LayerShellPillPanel.h"

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Pill/PillHostView.h"
#include "Platform/Wayland/WaylandLayerSurface.h"
#include "ZudavavozIze/Pill/PillPanelController.h"
#include "ZudavavozIze/Pill/QtPillPanel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

namespace quillotte {

LayerShellPillPanel::LayerShellPillPanel(PillPanelController& controller, std::function<ViewEnvironment()> environment,
                                         std::unique_ptr<platform::WaylandLayerSurface> surface)
    : widget_(std::make_unique<QWidget>()), surface_(std::move(surface)) {
    Fonts::load();
    // Laid out and animated as if shown, drawn only into our own buffer; a
    // tool window, so it never counts as a window of the application.
    widget_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    widget_->setAttribute(Qt::WA_DontShowOnScreen);
    widget_->setAttribute(Qt::WA_TranslucentBackground);
    widget_->resize(120, 66);
    auto* layout = new QVBoxLayout(widget_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    host_ = new PillHostView(controller.model(), widget_.get());
    layout->addWidget(host_);
    if (environment) host_->setEnvironment(environment());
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
    surface_->setOnFrame([this] {
        if (shown_) draw();
    });
    surface_->setOnPointer([this](const platform::WaylandPointerEvent& event) { handlePointer(event); });
}

LayerShellPillPanel::~LayerShellPillPanel() {
    host_->setCallbacks({});
    surface_->setOnFrame({});
    surface_->setOnPointer({});
}

std::function<std::unique_ptr<PillPanel>(PillPanelController&)>
LayerShellPillPanel::factory(std::function<ViewEnvironment()> environment, std::shared_ptr<QtPillAnnouncer> announcer,
                             std::shared_ptr<platform::WaylandConnection> connection) {
    return [environment = std::move(environment), announcer = std::move(announcer),
            connection = std::move(connection)](PillPanelController& controller) -> std::unique_ptr<PillPanel> {
        // Frames come on the connection's thread; the drawing is the main
        // thread's.
        auto post = [](std::function<void()> job) {
            QMetaObject::invokeMethod(qApp, std::move(job), Qt::QueuedConnection);
        };
        auto surface = platform::WaylandLayerSurface::create(connection, post);
        if (!surface) {
            auto window = std::make_unique<QtPillPanel>(controller, environment);
            if (announcer) announcer->setTarget(window->host());
            return window;
        }
        auto panel = std::make_unique<LayerShellPillPanel>(controller, environment, std::move(surface));
        if (announcer) announcer->setTarget(panel->host());
        return panel;
    };
}

void LayerShellPillPanel::setFrame(const ScreenRect& frame) {
    frame_ = frame;
    const int width = int(std::lround(frame.width));
    const int height = int(std::lround(frame.height));
    widget_->resize(width, height);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screenBottom = screen ? screen->geometry().bottom() + 1 : frame.maxY();
    surface_->setPlacement(width, height, int(std::lround(screenBottom - frame.maxY())));
    if (shown_) draw();
}

void LayerShellPillPanel::orderFront() {
    shown_ = true;
    if (!widget_->isVisible()) widget_->show();
    draw();
}

void LayerShellPillPanel::orderOut() {
    shown_ = false;
    surface_->hide();
    widget_->hide();
}

void LayerShellPillPanel::setIgnoresMouseEvents(bool ignores) {
    ignoresMouse_ = ignores;
    if (ignores) grab_.clear();
    updateInputRegion();
}

void LayerShellPillPanel::updateInputRegion() {
    std::vector<platform::WaylandLayerSurface::Rect> rects;
    if (!ignoresMouse_) {
        const QRegion drawn = host_->drawnRegion().translated(host_->pos());
        for (const QRect& r : drawn) rects.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    surface_->setInputRegion(std::move(rects));
}

void LayerShellPillPanel::handlePointer(const platform::WaylandPointerEvent& event) {
    using Kind = platform::WaylandPointerEvent::Kind;
    if (event.kind == Kind::leave) {
        grab_.clear();
        return;
    }
    if (event.kind != Kind::button) pointer_ = QPointF(event.x, event.y);
    if (ignoresMouse_ || !shown_) return;
    // 0x110 to 0x112: BTN_LEFT, BTN_RIGHT, BTN_MIDDLE.
    Qt::MouseButton button = Qt::NoButton;
    if (event.kind == Kind::button) {
        if (event.button == 0x110)
            button = Qt::LeftButton;
        else if (event.button == 0x111)
            button = Qt::RightButton;
        else if (event.button == 0x112)
            button = Qt::MiddleButton;
        else
            return;
    }
    QWidget* target = grab_;
    if (!target) {
        target = widget_->childAt(pointer_.toPoint());
        if (!target) target = widget_.get();
    }
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButtons held = grab_ ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    if (event.kind == Kind::button) {
        type = event.pressed ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
        held = event.pressed ? Qt::MouseButtons(button) : Qt::NoButton;
    } else if (event.kind == Kind::enter) {
        return;
    }
    const QPointF local = target->mapFrom(widget_.get(), pointer_);
    QMouseEvent mouse(type, local, pointer_, event.kind == Kind::button ? button : Qt::NoButton, held, Qt::NoModifier);
    if (type == QEvent::MouseButtonPress) grab_ = target;
    QCoreApplication::sendEvent(target, &mouse);
    if (type == QEvent::MouseButtonRelease) grab_.clear();
}

void LayerShellPillPanel::draw() {
    const QSize size = widget_->size();
    if (size.isEmpty()) return;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget_->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    surface_->present(image.constBits(), image.width(), image.height(), int(image.bytesPerLine()));
    if (!ignoresMouse_) updateInputRegion();
}

} // namespace quillotte
