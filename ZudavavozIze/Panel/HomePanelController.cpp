#include "ZudavavozIze/Panel/HomePanelController.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Motion/Animation.h"
#include "DictationUI/Motion/MotionDebug.h"
#include "DictationUI/Motion/MotionPose.h"
#include "ZudavavozIze/Panel/PanelBackdropView.h"
#include "ZudavavozIze/Panel/PanelScaleEffect.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

using PanelPlacement::flipUp;

RectF rectOf(const platform::DesktopRect& r) { return {r.x, r.y, r.width, r.height}; }
RectF rectOf(const QRect& r) { return {double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }
QRect qRectOf(const RectF& r) {
    return QRect(int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.width)), int(std::lround(r.height)));
}

// The backdrop never takes the focus and keeps the shadow a compositor may
// give it; the content window takes the focus while shown and has no shadow.
enum class PanelWindowKind { backdrop, content };

// On a Wayland session these stay plain tool windows that the compositor
// places and stacks as it likes: Wayland gives a client no position or level
// for a window of its own, and the layer shell that stands in for that is
// the pill's, drawn off screen without keyboard input, which the panel's
// pages need.
std::unique_ptr<QWidget> makePanelWindow(const char* name, PanelWindowKind kind) {
    // A window manager's title bar cannot be made clear and one with the
    // toolbar: the content window is frameless too, its toolbar shows the title.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (kind == PanelWindowKind::backdrop)
        flags |= Qt::WindowDoesNotAcceptFocus;
    else
        flags |= Qt::NoDropShadowWindowHint;
    auto window = std::make_unique<QWidget>(nullptr, flags);
    window->setObjectName(name);
    // Set once: no page sets the window's title and the toolkit adds no
    // toolbar item of its own, so there is no toolbar to tidy on updates.
    window->setWindowTitle(QStringLiteral("Quillotte"));
    // Shown first, the focus is then given on purpose (bringFront).
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    if (kind == PanelWindowKind::backdrop) {
        window->setAttribute(Qt::WA_X11DoNotAcceptFocus);
        window->setFocusPolicy(Qt::NoFocus);
    }
    return window;
}

// Sees every key of the application before its receiver does.
class KeyWatch final : public QObject {
public:
    explicit KeyWatch(std::function<bool(QKeyEvent*)> key) : key_(std::move(key)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        return key_(static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QKeyEvent*)> key_;
};

// The panel is dark whatever the desktop's appearance, as its outline is.
ViewEnvironment panelEnvironment(ViewEnvironment environment) {
    environment.colorScheme = ColorScheme::dark;
    return environment;
}

// Tells of each resize of the widgets it watches.
class ResizeWatch final : public QObject {
public:
    explicit ResizeWatch(std::function<void()> resized) : resized_(std::move(resized)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize && resized_) resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

} // namespace

HomePanelController::HomePanelController(MainWindowSelection& selection, MainWindowView::Factories factories,
                                         Services services)
    : selection_(selection), factories_(std::move(factories)), services_(std::move(services)),
      fade_(new QVariantAnimation) {
    QObject::connect(fade_, &QVariantAnimation::finished, [this] {
        if (auto done = std::exchange(fadeDone_, {})) done();
    });
}

HomePanelController::~HomePanelController() {
    if (services_.windows) services_.windows->stopWatching();
    // Destroying the windows may move the focus: nothing here follows it.
    if (content_) QObject::disconnect(qGuiApp, nullptr, content_.get(), nullptr);
    fade_->stop();
    delete fade_;
}

void HomePanelController::makeWindows() {
    if (backdrop_ && content_) return;
    backdrop_ = makePanelWindow("panel-backdrop", PanelWindowKind::backdrop);
    backdrop_->setAttribute(Qt::WA_TranslucentBackground);
    auto* backdropLayout = new QVBoxLayout(backdrop_.get());
    backdropLayout->setContentsMargins(0, 0, 0, 0);
    backdropView_ = new PanelBackdropView(backdrop_.get());
    backdropLayout->addWidget(backdropView_);

    content_ = makePanelWindow("panel", PanelWindowKind::content);
    content_->setAccessibleName(QStringLiteral("Quillotte"));
    // The content window is clear, so the backdrop's fill shows through
    // wherever the pages draw no ground of their own. Without a compositor
    // an X server draws no window's transparency: there the content keeps
    // its own opaque ground.
    const bool clear = !services_.windows || services_.windows->isCompositing();
    if (clear) content_->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(content_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The placement sizes the window; the content takes that size and never
    // sets the window's own.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    view_ = new MainWindowView(selection_, MainWindowPresenter::panel, factories_, content_.get());
    if (clear) view_->setAutoFillBackground(false);
    layout->addWidget(view_);
    const ViewEnvironment panel = panelEnvironment(environment_.value_or(ViewEnvironment{}));
    content_->setPalette(Painting::controlPalette(content_->palette(), panel));
    view_->setEnvironment(panel);
    if (status_) view_->setStatus(*status_);
    toolbar_ = view_->findChild<QWidget*>(QStringLiteral("toolbar"));
    if (toolbar_) {
        chromeWatch_ = std::make_unique<ResizeWatch>([this] { chromeDidChange(); });
        toolbar_->installEventFilter(chromeWatch_.get());
    }

    const PanelBody body = bodyMetrics ? bodyMetrics() : PanelBody{1080, 680, 52};
    backdrop_->resize(int(body.contentWidth), int(body.contentHeight + body.chromeHeight + PanelPlacement::arrowHeight));
    content_->resize(int(body.contentWidth), int(body.contentHeight + body.chromeHeight));
    backdrop_->winId();
    content_->winId();
    // The content stays above the backdrop and goes with it.
    if (content_->windowHandle() && backdrop_->windowHandle())
        content_->windowHandle()->setTransientParent(backdrop_->windowHandle());
    if (services_.windows) {
        services_.windows->preparePanelWindow(platform::NativeWindowId(backdrop_->winId()), "panel-backdrop");
        services_.windows->preparePanelWindow(platform::NativeWindowId(content_->winId()), "panel");
    }
    applyTransparencyPreference();
    // Any change of the screens: one added, removed, moved or resized, or
    // another made the primary one.
    const auto screensChanged = [this] {
        if (isShown_ && !isAnimating_) place();
    };
    const auto watchScreen = [this, screensChanged](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, content_.get(), screensChanged);
        QObject::connect(screen, &QScreen::availableGeometryChanged, content_.get(), screensChanged);
    };
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
    auto* app = qGuiApp;
    QObject::connect(app, &QGuiApplication::screenAdded, content_.get(), [watchScreen, screensChanged](QScreen* s) {
        watchScreen(s);
        screensChanged();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, content_.get(), screensChanged);
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, content_.get(), screensChanged);
    // The content window losing the focus: one turn later the new focus
    // window is known.
    QObject::connect(app, &QGuiApplication::focusWindowChanged, content_.get(), [this](QWindow* now) {
        const bool had = hadFocus_;
        hadFocus_ = now && now == content_->windowHandle();
        if (had && !hadFocus_)
            QMetaObject::invokeMethod(
                content_.get(), [this] { keyFocusMoved(); }, Qt::QueuedConnection);
    });
    // Without the window services (a Wayland session, which tells no client
    // of another's activation) another application becoming active is seen
    // as this one losing the keyboard to it.
    if (!services_.windows)
        QObject::connect(app, &QGuiApplication::applicationStateChanged, content_.get(),
                         [this](Qt::ApplicationState state) {
                             if (state != Qt::ApplicationActive && isShown_) hide();
                         });
    keyWatch_ = std::make_unique<KeyWatch>([this](QKeyEvent* event) { return handleKey(event); });
    app->installEventFilter(keyWatch_.get());
    if (onContentMade) onContentMade(content_.get());
}

void HomePanelController::applyTransparencyPreference() {
    if (!backdropView_) return;
    const bool opaque = services_.reducesTransparency && services_.reducesTransparency();
    backdropView_->setOpaqueFill(opaque);
    // The compositor's blur behind the window stands in for the material; a
    // compositor draws the shadow from the window's shape, so there is no
    // shadow to invalidate.
    if (services_.windows) services_.windows->setBlurBehind(platform::NativeWindowId(backdrop_->winId()), !opaque);
}

void HomePanelController::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    if (!view_) return;
    const ViewEnvironment panel = panelEnvironment(environment);
    content_->setPalette(Painting::controlPalette(content_->palette(), panel));
    view_->setEnvironment(panel);
}

void HomePanelController::setStatus(const StatusReadoutState& status) {
    status_ = status;
    if (view_) view_->setStatus(status);
}

HomePanelController::Placement HomePanelController::computePlacement() const {
    const PanelBody body = bodyMetrics ? bodyMetrics() : PanelBody{1080, 680, 52};
    const std::vector<platform::DesktopScreen> screens =
        services_.windows ? services_.windows->screens() : std::vector<platform::DesktopScreen>{};
    double desktopHeight = 0;
    for (const auto& s : screens) desktopHeight = std::max(desktopHeight, s.frame.y + s.frame.height);
    if (screens.empty()) desktopHeight = PanelPlacement::defaultVisibleFrame.height;

    std::vector<PanelPlacement::Screen> up;
    for (const auto& s : screens)
        up.push_back({flipUp(rectOf(s.frame), desktopHeight), flipUp(rectOf(s.visibleFrame), desktopHeight)});
    std::optional<RectF> anchor;
    if (anchorRect)
        if (const std::optional<QRect> icon = anchorRect()) anchor = flipUp(rectOf(*icon), desktopHeight);
    const std::optional<PanelPlacement::Screen> screen = PanelPlacement::screenForAnchor(anchor, up);

    PanelPlacement::Inputs inputs;
    inputs.contentSize = {body.contentWidth, body.contentHeight};
    inputs.chromeHeight = measuredChromeHeight().value_or(body.chromeHeight);
    usedChromeHeight_ = inputs.chromeHeight;
    inputs.anchor = anchor;
    if (screen) inputs.visibleFrame = screen->visibleFrame;
    const PanelPlacement::Layout layout = PanelPlacement::computeLayoutForAnyEdge(inputs);

    const RectF content = flipUp(layout.body, desktopHeight);
    RectF backdrop = content;
    backdrop.height += PanelPlacement::arrowHeight;
    if (!layout.arrowOnBottom) backdrop.y -= PanelPlacement::arrowHeight;
    return {layout, qRectOf(content), qRectOf(backdrop)};
}

void HomePanelController::place() {
    if (!backdrop_ || !content_) return;
    const Placement placement = computePlacement();
    layout_ = placement.layout;
    backdropView_->setArrowX(placement.layout.arrowX);
    backdropView_->setArrowOnBottom(placement.layout.arrowOnBottom);
    presentation_.arrowUnitX.set(PanelPlacement::arrowUnitX(placement.layout));
    backdrop_->setGeometry(placement.backdrop);
    content_->setGeometry(placement.content);
    backdropView_->layoutChrome();
}

std::optional<double> HomePanelController::measuredChromeHeight() const {
    if (!toolbar_ || toolbar_->height() <= 0) return std::nullopt;
    return double(toolbar_->height());
}

void HomePanelController::chromeDidChange() {
    if (!isShown_ || isAnimating_ || !content_) return;
    const std::optional<double> measured = measuredChromeHeight();
    if (measured && *measured != usedChromeHeight_) place();
}

void HomePanelController::anchorMayHaveMoved() {
    if (!isShown_ || isAnimating_ || !backdrop_ || !content_) return;
    if (computePlacement().layout != layout_) place();
}

bool HomePanelController::showsAtOnce() const {
    if (services_.reducesMotion && services_.reducesMotion()) return true;
    // Without a compositor an X server draws no window's opacity: there is no fade to show.
    return services_.windows && !services_.windows->isCompositing();
}

PanelScaleEffect* HomePanelController::scaleEffect() const {
    return view_ ? dynamic_cast<PanelScaleEffect*>(view_->graphicsEffect()) : nullptr;
}

void HomePanelController::startScale(double scale) {
    if (!view_) return;
    PanelScaleEffect* effect = scaleEffect();
    if (!effect) {
        effect = new PanelScaleEffect;
        view_->setGraphicsEffect(effect); // the view owns it
    }
    effect->setAnchorUnitX(presentation_.arrowUnitX.get());
    effect->setScale(scale);
}

void HomePanelController::endScale() {
    if (view_ && scaleEffect()) view_->setGraphicsEffect(nullptr);
}

void HomePanelController::bringFront() {
    backdrop_->show();
    content_->show();
    content_->raise();
    takeFocus();
}

void HomePanelController::takeFocus() {
    if (!services_.windows) return content_->activateWindow();
    const auto id = platform::NativeWindowId(content_->winId());
    const std::optional<platform::NativeWindowId> before = services_.windows->focusedWindow();
    focusBefore_ = before && !isPanelWindow(*before) ? before : std::nullopt;
    services_.windows->focus(id);
}

// An X window that takes keys takes the focus from the window that had it
// (there is no panel that is key without activating): it goes back there.
void HomePanelController::giveFocusBack() {
    const std::optional<platform::NativeWindowId> before = std::exchange(focusBefore_, std::nullopt);
    if (!services_.windows || !before) return;
    // Only while the panel has it: a window the user moved to keeps it.
    const std::optional<platform::NativeWindowId> now = services_.windows->focusedWindow();
    if (now && isPanelWindow(*now)) services_.windows->focus(*before);
}

void HomePanelController::orderOut() {
    content_->hide();
    backdrop_->hide();
    content_->setWindowOpacity(1);
    backdrop_->setWindowOpacity(1);
}

void HomePanelController::animateAlphas(double to, double seconds, bool easeOut, std::function<void()> completion) {
    fade_->stop();
    fadeDone_ = std::move(completion);
    // Each value goes on from where it stands: a hide that cuts a show short
    // fades and shrinks from the show's point, not from full.
    const double contentFrom = content_->windowOpacity();
    const double backdropFrom = backdrop_->windowOpacity();
    const double scaleFrom = scaleEffect() ? scaleEffect()->scale() : 1;
    const double growthFrom = backdropView_->growth();
    const double scaleTo = to > 0 ? 1 : smallGrowth;
    // The platform's ease-out on the way in, its ease-in on the way out.
    const Animation curve = easeOut ? Animation::easeOut(seconds) : Animation::easeIn(seconds);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    fade_->setDuration(int(seconds * 1000));
    fade_->setEasingCurve(QEasingCurve::Linear);
    QObject::disconnect(fade_, &QVariantAnimation::valueChanged, nullptr, nullptr);
    QObject::connect(fade_, &QVariantAnimation::valueChanged, content_.get(),
                     [this, to, seconds, easeOut, curve, contentFrom, backdropFrom, scaleFrom, scaleTo,
                      growthFrom](const QVariant& value) {
                         const double p = value.toDouble();
                         const double eased = curve.progress(p * seconds);
                         // On the way in the backdrop leads, fading in linearly
                         // over its first part; on the way out everything goes together.
                         const double lead = easeOut ? std::min(p * seconds / backdropFadeSeconds, 1.0) : eased;
                         content_->setWindowOpacity(contentFrom + (to - contentFrom) * eased);
                         backdrop_->setWindowOpacity(backdropFrom + (to - backdropFrom) * lead);
                         backdropView_->setGrowth(growthFrom + (scaleTo - growthFrom) * eased);
                         // The content grows from the arrow's tip as it fades in, and
                         // shrinks back into it as it fades out.
                         if (PanelScaleEffect* effect = scaleEffect())
                             effect->setScale(scaleFrom + (scaleTo - scaleFrom) * eased);
                     });
    fade_->start();
}

void HomePanelController::show(std::optional<MainWindowItem> item) {
    if (item && selection_.item.get() != *item) selection_.item.set(*item);
    if (isShown_) return;
    makeWindows();
    if (services_.refreshPermissions) services_.refreshPermissions();
    if (services_.reloadHome) services_.reloadHome();
    isShown_ = true;
    if (onVisibilityChange) onVisibilityChange(true);
    startWatching();
    place();
    const std::optional<double> frozen =
        services_.frozenOpening ? services_.frozenOpening() : MotionDebug::isRunning(MotionDebug::Sequence::panel);
    if (frozen) {
        // Drawn still at that point of the opening; nothing animates.
        const MotionPose::PanelOpen pose = PillMotion::panelOpenPose(*frozen);
        fade_->stop();
        fadeDone_ = {};
        isAnimating_ = false;
        backdropView_->animateGrowth(pose.scale, 0, true);
        backdrop_->setWindowOpacity(pose.arrowOpacity);
        content_->setWindowOpacity(pose.opacity);
        presentation_.update(true, false);
        startScale(pose.scale);
        bringFront();
        place();
        return;
    }
    if (showsAtOnce()) {
        fade_->stop();
        fadeDone_ = {};
        isAnimating_ = false;
        endScale();
        content_->setWindowOpacity(1);
        backdrop_->setWindowOpacity(1);
        backdropView_->animateGrowth(1, 0, true);
        presentation_.update(true, false);
        bringFront();
        return;
    }
    content_->setWindowOpacity(0);
    backdrop_->setWindowOpacity(0);
    backdropView_->animateGrowth(smallGrowth, 0, true);
    backdropView_->layoutChrome();
    presentation_.update(false, false);
    startScale(smallGrowth);
    bringFront();
    isAnimating_ = true;
    presentation_.update(true, true);
    animateAlphas(1, fadeInSeconds, true, [this] {
        isAnimating_ = false;
        if (!isShown_) return;
        endScale();
        place();
    });
}

void HomePanelController::hide() {
    if (!isShown_ || !backdrop_ || !content_) return;
    isShown_ = false;
    giveFocusBack();
    if (onVisibilityChange) onVisibilityChange(false);
    if (services_.windows) services_.windows->stopWatching();
    if (showsAtOnce()) {
        fade_->stop();
        fadeDone_ = {};
        isAnimating_ = false;
        endScale();
        presentation_.update(false, false);
        orderOut();
        return;
    }
    isAnimating_ = true;
    presentation_.update(false, true);
    // Settled, the content is drawn as it is; coming in, it shrinks from
    // the scale it has reached.
    if (!scaleEffect()) startScale(1);
    animateAlphas(0, fadeOutSeconds, false, [this] {
        isAnimating_ = false;
        if (isShown_) return;
        endScale();
        orderOut();
    });
}

void HomePanelController::startWatching() {
    if (!services_.windows) return;
    platform::PanelWindowServices::Watch watch;
    watch.onPress = [this](double x, double y) { handlePress(x, y); };
    watch.onActiveWindow = [this](std::optional<platform::NativeWindowId> window) { handleActiveWindow(window); };
    if (anchorWindow) watch.anchorWindow = anchorWindow();
    watch.onAnchorMoved = [this] { anchorMayHaveMoved(); };
    services_.windows->startWatching(std::move(watch));
}

bool HomePanelController::isPanelWindow(platform::NativeWindowId window) const {
    return (backdrop_ && window == platform::NativeWindowId(backdrop_->winId())) ||
           (content_ && window == platform::NativeWindowId(content_->winId()));
}

bool HomePanelController::isAttachedToPanel(const QWidget* window) const {
    // A dialog or child window opened from the panel belongs to it, through
    // its parent widget or the window it stands over.
    for (int depth = 0; window && depth < 64; ++depth) {
        window = window->window();
        if (window == content_.get() || window == backdrop_.get()) return true;
        if (const QWidget* parent = window->parentWidget()) {
            window = parent;
            continue;
        }
        const QWindow* over = window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
        const QWidget* next = nullptr;
        if (over)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == over) next = w;
        window = next;
    }
    return false;
}

void HomePanelController::handlePress(double x, double y) {
    if (!isShown_) return;
    // The desktop reports pixels; the windows are placed in points.
    const double ratio = content_->devicePixelRatioF() > 0 ? content_->devicePixelRatioF() : 1;
    const QPoint point(int(x / ratio), int(y / ratio));
    if (content_->frameGeometry().contains(point) || backdrop_->frameGeometry().contains(point)) return;
    // The icon's own click toggles the panel: closed here, that click would open it again at once.
    if (anchorRect)
        if (const std::optional<QRect> icon = anchorRect(); icon && icon->contains(point)) return;
    // A menu or list opened from the panel is part of it.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->frameGeometry().contains(point)) return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->frameGeometry().contains(point) && isAttachedToPanel(window)) return;
    // While a modal window is up, clicks in this application leave the panel.
    if (QApplication::activeModalWidget())
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->frameGeometry().contains(point)) return;
    hide();
}

QWidget* HomePanelController::ownWindow(platform::NativeWindowId window) const {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) && platform::NativeWindowId(w->winId()) == window) return w;
    return nullptr;
}

void HomePanelController::handleActiveWindow(std::optional<platform::NativeWindowId> window) {
    if (!isShown_ || !window || isPanelWindow(*window)) return;
    // Another application came forward, whatever is up in this one.
    const QWidget* own = ownWindow(*window);
    if (!own) return hide();
    if (QApplication::activeModalWidget() || isAttachedToPanel(own)) return;
    hide();
}

void HomePanelController::keyFocusMoved() {
    if (!isShown_ || QApplication::activeModalWidget()) return;
    // No window of this application has it: the activation of another
    // application, if that is what happened, closes the panel.
    QWindow* now = QGuiApplication::focusWindow();
    if (!now) return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == now && isAttachedToPanel(w)) return;
    hide();
}

bool HomePanelController::handleKey(QKeyEvent* event) {
    if (!isShown_ || event->key() != Qt::Key_Escape || !content_) return false;
    if (QGuiApplication::focusWindow() != content_->windowHandle()) return false;
    // An open menu or list closes first, on its own Escape.
    if (QApplication::activePopupWidget()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // No shortcut of the page takes it: the press comes here.
        event->accept();
        return true;
    }
    hide();
    return true;
}

void HomePanelController::advanceAnimationsForTesting(double seconds) {
    if (fade_->state() == QAbstractAnimation::Running)
        fade_->setCurrentTime(std::min(fade_->currentTime() + int(std::lround(seconds * 1000)), fade_->duration()));
}

void HomePanelController::finishAnimationsForTesting() {
    if (fade_->state() == QAbstractAnimation::Running) fade_->setCurrentTime(fade_->duration());
    if (backdropView_) backdropView_->animateGrowth(isShown_ ? 1 : smallGrowth, 0, true);
}

} // namespace quillotte
