/*
 * Turns a panel view into a top-level Qt window that floats above others without asking for the
 * keyboard, then positions, masks, shows and hides it. The constructor sets the window up once;
 * after that place() fixes the geometry and orderFront() decides whether a mask is needed, and
 * both call updateShape(). On Wayland a focus signal leads to withdrawIfFocused(), whose flag
 * turns later orderFront() calls into no-ops.
 */
#include "ZudavavozIze/EditByVoice/QtEditByVoiceCardWindow.h"

#include "DictationUI/EditByVoice/EditByVoicePanelView.h"
#include "Platform/Log/Logger.h"
#include "Platform/Panel/X11OverlayWindowSystem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace quillotte {

QtEditByVoiceCardWindow::QtEditByVoiceCardWindow(std::unique_ptr<EditByVoicePanelView> view,
                                                 std::shared_ptr<platform::OverlayWindowSystem> windowSystem)
    : view_(std::move(view)),
      windowSystem_(windowSystem ? std::move(windowSystem) : std::make_shared<platform::X11OverlayWindowSystem>()) {
    view_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::NoDropShadowWindowHint);
    view_->setAttribute(Qt::WA_ShowWithoutActivating);
    view_->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setWindowTitle(QStringLiteral("Edit by voice"));
    // Creates the native window now, with the flags and attributes set above; windowHandle() is
    // null until then.
    view_->winId();
    if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
        if (QWindow* handle = view_->windowHandle())
            QObject::connect(handle, &QWindow::activeChanged, view_.get(), [this] { withdrawIfFocused(); });
    }
    // On every workspace and out of the task bar and the window cycle.
    windowSystem_->keepOnEveryWorkspace(view_->winId());
}

QtEditByVoiceCardWindow::~QtEditByVoiceCardWindow() = default;

void QtEditByVoiceCardWindow::place(QSize size, int bottomGap) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect visible = screen->availableGeometry();
    // QRect::center() rounds down, half a point left of the middle.
    const int x = int(std::lround(visible.x() + visible.width() / 2.0 - size.width() * 0.5));
    // QRect::bottom() is the last row inside the area, hence the + 1: with rows 0 to 1039, a gap
    // of 24 and a height of 100, y is 1040 - 24 - 100 = 916.
    const int y = visible.bottom() + 1 - bottomGap - size.height();
    view_->setGeometry(x, y, size.width(), size.height());
    updateShape();
}

void QtEditByVoiceCardWindow::orderFront() {
    if (withdrawn_) return;
    // Asked at each showing because a compositor can start or stop in between; the mask is settled
    // before show().
    shaped_ = !windowSystem_->compositorRuns();
    updateShape();
    view_->show();
    view_->raise();
}

void QtEditByVoiceCardWindow::updateShape() {
    if (!shaped_) {
        if (!view_->mask().isEmpty()) view_->clearMask();
        return;
    }
    const QRegion region = view_->drawnRegion();
    // An empty mask would mean "no mask": keep one pixel instead.
    view_->setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
}

void QtEditByVoiceCardWindow::orderOut() { view_->hide(); }

bool QtEditByVoiceCardWindow::isOrderedIn() const { return view_->isVisible(); }

void QtEditByVoiceCardWindow::withdrawIfFocused() {
    QWindow* handle = view_->windowHandle();
    // activeChanged also fires when focus is lost, so only an active window is withdrawn.
    if (withdrawn_ || !handle || !handle->isActive()) return;
    withdrawn_ = true;
    view_->hide();
    static const platform::Logger log("EditByVoice");
    log.error("the compositor gave the edit-by-voice card's window the keyboard focus: the window is withdrawn so "
              "the edit goes where it belongs, and the card is not shown again until Quillotte starts anew");
}

} // namespace quillotte
