/*
 * Paints an off-screen widget into an image, hands the image to the compositor's surface, and
 * turns the surface's pointer events into Qt mouse events. An update request from Qt sets changed_
 * and draws at once, or leaves the drawing to the frame callback while an earlier picture is still
 * pending. Drawing also refreshes the input region, which decides whether pointer events are
 * passed on. The state is kept without locks, so surface callbacks have to arrive on the main
 * thread; makeSurface() arranges that.
 */
#include "ZudavavozIze/LayerShell/LayerShellWidgetHost.h"

#include "Platform/Wayland/WaylandLayerSurface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

namespace quillotte {

// Qt asks a top-level widget to update whenever it or a child was marked
// for repainting; that is when the surface needs a new picture.
class LayerShellWidgetHost::UpdateWatcher : public QObject {
public:
    explicit UpdateWatcher(std::function<void()> onUpdate) : onUpdate_(std::move(onUpdate)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) onUpdate_();
        // Returning false lets the widget handle the request as usual; the filter only takes note
        // of it.
        return false;
    }

private:
    std::function<void()> onUpdate_;
};

LayerShellWidgetHost::LayerShellWidgetHost(QWidget& widget, std::unique_ptr<platform::WaylandLayerSurface> surface,
                                           std::function<QRegion()> inputRegion)
    : widget_(widget), surface_(std::move(surface)), inputRegion_(std::move(inputRegion)) {
    // Drawn only into our own buffer; a tool window, so it never counts as a
    // window of the application.
    widget_.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    // Qt treats the widget as visible, so layouts and animations run, but no native window is put
    // on screen.
    widget_.setAttribute(Qt::WA_DontShowOnScreen);
    widget_.setAttribute(Qt::WA_TranslucentBackground);
    // Drawn again only when the widget changed, and then at most once a
    // frame of the compositor's: a still pill costs nothing.
    surface_->setOnFrame([this] {
        // Cleared before drawing, because draw() sets it again when its picture is accepted.
        framePending_ = false;
        if (shown_ && changed_) draw();
    });
    watcher_ = std::make_unique<UpdateWatcher>([this] {
        changed_ = true;
        // With a frame pending the change is only noted: three updates within one frame lead to a
        // single further picture, drawn when the frame arrives.
        if (shown_ && !framePending_) draw();
    });
    widget_.installEventFilter(watcher_.get());
    surface_->setOnPointer([this](const platform::WaylandPointerEvent& event) { handlePointer(event); });
}

// The surface's callbacks and the watcher hold a bare this, so they are detached before the
// members go.
LayerShellWidgetHost::~LayerShellWidgetHost() {
    widget_.removeEventFilter(watcher_.get());
    surface_->setOnFrame({});
    surface_->setOnPointer({});
}

std::unique_ptr<platform::WaylandLayerSurface>
LayerShellWidgetHost::makeSurface(const std::shared_ptr<platform::WaylandConnection>& connection,
                                  const std::string& name) {
    // Frames come on the connection's thread; the drawing is the main
    // thread's.
    auto post = [](std::function<void()> job) {
        // Queued even when posted from the main thread, so a job never runs inside the call that
        // posted it.
        QMetaObject::invokeMethod(qApp, std::move(job), Qt::QueuedConnection);
    };
    return platform::WaylandLayerSurface::create(connection, post, name);
}

void LayerShellWidgetHost::setPlacement(QSize size, int bottomMargin) {
    widget_.resize(size);
    surface_->setPlacement(size.width(), size.height(), bottomMargin);
    // The surface needs a picture of the new size now; while hidden, the size waits for show().
    if (shown_) draw();
}

void LayerShellWidgetHost::show() {
    // Set before draw(), which does nothing while this is false.
    shown_ = true;
    if (!widget_.isVisible()) widget_.show();
    draw();
}

void LayerShellWidgetHost::hide() {
    shown_ = false;
    // The surface's role goes, and its frames with it.
    framePending_ = false;
    // The pending flag was cleared above because a frame that no longer comes would otherwise hold
    // back every update after the next show().
    surface_->hide();
    widget_.hide();
}

void LayerShellWidgetHost::updateInputRegion() {
    const QRegion region = inputRegion_ ? inputRegion_() : QRegion();
    takesPointer_ = !region.isEmpty();
    // Without a region no release would be delivered, so a press in progress is forgotten.
    if (!takesPointer_) grab_.clear();
    std::vector<platform::WaylandLayerSurface::Rect> rects;
    for (const QRect& r : region) rects.push_back({r.x(), r.y(), r.width(), r.height()});
    surface_->setInputRegion(std::move(rects));
}

void LayerShellWidgetHost::draw() {
    if (!shown_) return;
    const QSize size = widget_.size();
    // changed_ is left as it was, so a widget without a size yet is still due for drawing.
    if (size.isEmpty()) return;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Cleared before rendering, so a change noted from here on counts towards the next picture.
    changed_ = false;
    // Only DrawChildren is passed: the window background is not painted, and untouched pixels stay
    // transparent.
    widget_.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // A refused picture leaves changed_ set, so the next frame or update tries again.
    const bool presented =
        surface_->present(image.constBits(), image.width(), image.height(), int(image.bytesPerLine()));
    ++drawsForTesting_;
    if (presented)
        framePending_ = true;
    else
        changed_ = true;
    updateInputRegion();
}

void LayerShellWidgetHost::handlePointer(const platform::WaylandPointerEvent& event) {
    using Kind = platform::WaylandPointerEvent::Kind;
    if (event.kind == Kind::leave) {
        grab_.clear();
        return;
    }
    // Button events do not move the pointer; they act at the position of the last enter or motion.
    // The position is kept even while events are not passed on, so a later press lands correctly.
    if (event.kind != Kind::button) pointer_ = QPointF(event.x, event.y);
    if (!takesPointer_ || !shown_) return;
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
    // The grab empties itself if its widget is deleted; the child under the pointer is then looked
    // up afresh.
    QWidget* target = grab_;
    if (!target) {
        target = widget_.childAt(pointer_.toPoint());
        if (!target) target = &widget_;
    }
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButtons held = grab_ ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    if (event.kind == Kind::button) {
        type = event.pressed ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
        // As in Qt's own events, the pressed button counts as held on a press and no longer on its
        // release.
        held = event.pressed ? Qt::MouseButtons(button) : Qt::NoButton;
    } else if (event.kind == Kind::enter) {
        return;
    }
    // For a child whose corner is at (30, 5), a pointer at (40, 12) becomes (10, 7).
    const QPointF local = target->mapFrom(&widget_, pointer_);
    QMouseEvent mouse(type, local, pointer_, event.kind == Kind::button ? button : Qt::NoButton, held, Qt::NoModifier);
    // Stored before sending: if the press handler deletes the target, the grab becomes null
    // instead of dangling.
    if (type == QEvent::MouseButtonPress) grab_ = target;
    QCoreApplication::sendEvent(target, &mouse);
    if (type == QEvent::MouseButtonRelease) grab_.clear();
}

} // namespace quillotte
