/*
 * Wraps the pill's view in a top-level Qt window and keeps its geometry, its mouse flag and its
 * mask in step. Calls come in through the panel's methods, while the view's size and mouse wishes
 * go out to the controller through weak callbacks. A redraw, a new frame, a new environment and a
 * showing all end in the same mask update. Screen changes are relayed by a separate observer that
 * owns its Qt connections.
 */
#include "ZudavavozIze/Pill/QtPillPanel.h"

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Pill/PillHostView.h"
#include "Platform/Log/Logger.h"
#include "Platform/Panel/X11OverlayWindowSystem.h"
#include "ZudavavozIze/Pill/PillPanelController.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <vector>

namespace quillotte {

struct QtPillPanel::Window {
    QWidget window;
    PillHostView* host = nullptr;
};

QtPillPanel::QtPillPanel(PillPanelController& controller, std::shared_ptr<platform::OverlayWindowSystem> windowSystem)
    : w_(std::make_unique<Window>()),
      windowSystem_(windowSystem ? std::move(windowSystem) : std::make_shared<platform::X11OverlayWindowSystem>()) {
    Fonts::load();
    QWidget& window = w_->window;
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setAttribute(Qt::WA_X11DoNotAcceptFocus);
    window.setFocusPolicy(Qt::NoFocus);
    window.setWindowTitle(QStringLiteral("Quillotte"));
    window.resize(120, 66);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    w_->host = new PillHostView(controller.model(), &window);
    layout->addWidget(w_->host);
    // The callbacks hold the controller weakly, so reports that come after its end are dropped. It
    // must already belong to a shared_ptr here: otherwise weak_from_this() is empty and both
    // callbacks do nothing.
    std::weak_ptr<PillPanelController> weak = controller.weak_from_this();
    w_->host->setCallbacks({
        [weak](QSizeF size) {
            if (auto c = weak.lock()) c->contentSizeChanged({size.width(), size.height()});
        },
        [weak](bool accepts) {
            if (auto c = weak.lock()) c->acceptsMouseChanged(accepts);
        },
        [this] { updateShape(); },
    });
    // Asking for the id forces the native window into being. Until then windowHandle() is null,
    // and the input flag and the activeChanged connection below would be skipped.
    window.winId();
    if (QWindow* handle = window.windowHandle()) {
        handle->setFlag(Qt::WindowTransparentForInput, true);
        if (QGuiApplication::platformName() == QStringLiteral("wayland"))
            QObject::connect(handle, &QWindow::activeChanged, &window, [this] { withdrawIfFocused(); });
    }
    windowSystem_->keepOnEveryWorkspace(window.winId());
}

// The shape callback captures this panel, so it is dropped before the members go and the view
// cannot call into a half-destroyed panel.
QtPillPanel::~QtPillPanel() { w_->host->setCallbacks({}); }

std::function<std::unique_ptr<PillPanel>(PillPanelController&)>
QtPillPanel::factory(std::shared_ptr<QtPillAnnouncer> announcer) {
    return [announcer = std::move(announcer)](PillPanelController& controller) {
        auto panel = std::make_unique<QtPillPanel>(controller);
        // Each panel built takes over as the announcer's target.
        if (announcer) announcer->setTarget(panel->host());
        return std::unique_ptr<PillPanel>(std::move(panel));
    };
}

QWidget* QtPillPanel::window() const { return &w_->window; }
PillHostView* QtPillPanel::host() const { return w_->host; }

void QtPillPanel::setFrame(const ScreenRect& frame) {
    // Each value is rounded on its own, halves away from zero: x 10.5 becomes 11 and -0.5 becomes
    // -1.
    w_->window.setGeometry(static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.y)),
                           static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)));
    updateShape();
}

ScreenRect QtPillPanel::frame() const {
    const QRect g = w_->window.geometry();
    return {static_cast<double>(g.x()), static_cast<double>(g.y()), static_cast<double>(g.width()),
            static_cast<double>(g.height())};
}

void QtPillPanel::withdrawIfFocused() {
    QWindow* handle = w_->window.windowHandle();
    // activeChanged also fires when the window stops being active, hence the isActive() test.
    if (withdrawn_ || !handle || !handle->isActive()) return;
    // Set before hide(), so code that runs while hiding already finds the panel withdrawn. Nothing
    // here sets it back.
    withdrawn_ = true;
    w_->window.hide();
    static const platform::Logger log("Pill");
    log.error("the compositor gave the pill's window the keyboard focus: the window is withdrawn so the text goes "
              "where it belongs, and the pill is not shown again until Quillotte starts anew");
}

void QtPillPanel::orderFront() {
    if (withdrawn_) return;
    // Asked anew at each showing, so a compositor that started or stopped since the last one
    // counts; updateShape() below then sets or clears the mask to match.
    shaped_ = !windowSystem_->compositorRuns();
    if (!w_->window.isVisible()) w_->window.show();
    w_->window.raise();
    updateShape();
}

void QtPillPanel::orderOut() { w_->window.hide(); }

bool QtPillPanel::isOrderedIn() const { return w_->window.isVisible(); }

void QtPillPanel::setIgnoresMouseEvents(bool ignores) {
    ignoresMouse_ = ignores;
    if (QWindow* handle = w_->window.windowHandle()) handle->setFlag(Qt::WindowTransparentForInput, ignores);
}

void QtPillPanel::setEnvironment(const ViewEnvironment& environment) {
    w_->host->setEnvironment(environment);
    updateShape();
}

void QtPillPanel::updateShape() {
    if (!shaped_) {
        // A mask left from an earlier showing without a compositor would still clip the window.
        if (!w_->window.mask().isEmpty()) w_->window.clearMask();
        return;
    }
    // The view reports in its own coordinates and the mask is in the window's: with the view at
    // (4, 2), a rectangle at (10, 10) is masked at (14, 12).
    const QRegion region = w_->host->drawnRegion().translated(w_->host->pos());
    // An empty mask would mean "no mask": keep one pixel-free sliver instead.
    w_->window.setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
}

struct QtPillScreens::Observer {
    std::function<void()> changed;
    std::vector<QMetaObject::Connection> connections;
    void connect(QScreen* screen) {
        connections.push_back(QObject::connect(screen, &QScreen::availableGeometryChanged, [this] { changed(); }));
        connections.push_back(QObject::connect(screen, &QScreen::geometryChanged, [this] { changed(); }));
    }
    // The slots hold a raw pointer to this observer, so the connections must end with it.
    // Disconnecting one whose screen is already gone is harmless.
    ~Observer() {
        for (auto& c : connections) QObject::disconnect(c);
    }
};

QtPillScreens::QtPillScreens() = default;
QtPillScreens::~QtPillScreens() = default;

std::optional<ScreenRect> QtPillScreens::mainVisibleFrame() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the first one listed stands in; only an empty list gives nullopt.
    if (!screen) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.isEmpty()) return std::nullopt;
        screen = screens.first();
    }
    const QRect r = screen->availableGeometry();
    return ScreenRect{static_cast<double>(r.x()), static_cast<double>(r.y()), static_cast<double>(r.width()),
                      static_cast<double>(r.height())};
}

void QtPillScreens::observe(std::function<void()> changed) {
    // Replacing the observer destroys the previous one with its connections, so only the latest
    // callback is told. The callback must not be empty: calling an empty std::function throws.
    observer_ = std::make_unique<Observer>();
    observer_->changed = std::move(changed);
    for (QScreen* screen : QGuiApplication::screens()) observer_->connect(screen);
    Observer* o = observer_.get();
    o->connections.push_back(QObject::connect(qGuiApp, &QGuiApplication::screenAdded, [o](QScreen* s) {
        // Connected before the callback runs, so the new screen's own geometry changes are
        // followed too.
        o->connect(s);
        o->changed();
    }));
    o->connections.push_back(QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, [o](QScreen*) { o->changed(); }));
    o->connections.push_back(
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, [o](QScreen*) { o->changed(); }));
}

void QtPillAnnouncer::setTarget(QWidget* widget) { target_ = widget; }

void QtPillAnnouncer::announce(const std::string& text, int priority) {
    // Kept even when there is no target, so lastText() tells what was asked for, not what was
    // sent.
    last_ = text;
    if (!target_) return;
    // The description changes before the event goes out, so whoever reads the widget on hearing it
    // finds the new text. Priority 90 is sent as an alert, 89 as a description change.
    target_->setAccessibleDescription(QString::fromStdString(text));
    QAccessibleEvent event(target_.data(), priority >= 90 ? QAccessible::Alert : QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace quillotte
