#include "ZudavavozIze/Onboarding/QtSetupGuideCardPanel.h"

#include "DictationUI/Onboarding/SetupGuideCardView.h"
#include "Platform/Panel/X11OverlayWindowSystem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantAnimation>

#include <cmath>

namespace quillotte {

namespace {
namespace P = SetupGuidePlacement;
} // namespace

SetupGuideCardState QtSetupGuideCardPanel::stateFor(P::Side side, bool pointsAtHelpPage) {
    return {side, pointsAtHelpPage ? helpPageMessage : message};
}

struct QtSetupGuideCardPanel::Impl {
    ViewEnvironment environment;
    P::Side side = P::Side::right;
    bool pointsAtHelpPage = false;
    std::shared_ptr<platform::OverlayWindowSystem> windowSystem;
    std::unique_ptr<SetupGuideCardView> view;
    QVariantAnimation* move = nullptr;
    QVariantAnimation* fade = nullptr;
    std::function<void()> fadeDone;

    // Without a compositor the clear margin would show black: the window is
    // cut to the card, as the pill's is.
    bool shaped = false;
    void redraw() { view->setState(stateFor(side, pointsAtHelpPage)); }
    void applyShape() {
        if (shaped)
            view->setMask(view->shape());
        else if (!view->mask().isEmpty())
            view->clearMask();
    }

    QRect toScreen(const RectF& frame) const {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double top = screen ? screen->geometry().height() : 0;
        return QRect(int(std::round(frame.x)), int(std::round(top - (frame.y + frame.height))),
                     int(std::round(frame.width)), int(std::round(frame.height)));
    }
};

QtSetupGuideCardPanel::QtSetupGuideCardPanel(ViewEnvironment environment,
                                             std::shared_ptr<platform::OverlayWindowSystem> windowSystem)
    : d(std::make_unique<Impl>()) {
    d->environment = environment;
    d->windowSystem = windowSystem ? std::move(windowSystem) : std::make_shared<platform::X11OverlayWindowSystem>();
    d->view = std::make_unique<SetupGuideCardView>(stateFor(d->side, d->pointsAtHelpPage));
    QWidget* w = d->view.get();
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                      Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setWindowTitle(QStringLiteral("Quillotte guide"));
    d->view->setEnvironment(environment);
    // On every workspace, as the pill is: the settings window it points at
    // may be on any of them.
    d->windowSystem->keepOnEveryWorkspace(w->winId());
    d->move = new QVariantAnimation(w);
    d->move->setEasingCurve(QEasingCurve::Linear);
    QObject::connect(d->move, &QVariantAnimation::valueChanged, w,
                     [w](const QVariant& value) { w->setGeometry(value.toRect()); });
    d->fade = new QVariantAnimation(w);
    QObject::connect(d->fade, &QVariantAnimation::valueChanged, w,
                     [w](const QVariant& value) { w->setWindowOpacity(value.toDouble()); });
    Impl* impl = d.get();
    QObject::connect(d->fade, &QVariantAnimation::finished, w, [impl] {
        if (auto done = std::exchange(impl->fadeDone, nullptr)) done();
    });
}

QtSetupGuideCardPanel::~QtSetupGuideCardPanel() = default;

QWidget* QtSetupGuideCardPanel::window() const { return d->view.get(); }

bool QtSetupGuideCardPanel::isVisible() const { return d->view->isVisible(); }

void QtSetupGuideCardPanel::setContent(P::Side side) {
    d->side = side;
    d->redraw();
    d->applyShape();
}

void QtSetupGuideCardPanel::setPointsAtHelpPage(bool pointsAtHelpPage) {
    if (pointsAtHelpPage == d->pointsAtHelpPage) return;
    d->pointsAtHelpPage = pointsAtHelpPage;
    d->redraw();
}

void QtSetupGuideCardPanel::setFrame(const RectF& frame, double seconds) {
    const QRect target = d->toScreen(frame);
    d->move->stop();
    if (seconds <= 0 || !d->view->isVisible()) {
        d->view->setGeometry(target);
        return;
    }
    d->move->setStartValue(d->view->geometry());
    d->move->setEndValue(target);
    d->move->setDuration(int(std::round(seconds * 1000)));
    d->move->start();
}

void QtSetupGuideCardPanel::orderFront(double alpha) {
    d->shaped = !d->windowSystem->compositorRuns();
    d->applyShape();
    d->view->setWindowOpacity(alpha);
    d->view->show();
    d->view->raise();
}

void QtSetupGuideCardPanel::fadeTo(double alpha, double seconds, std::function<void()> done) {
    d->fade->stop();
    d->fadeDone = std::move(done);
    d->fade->setStartValue(d->view->windowOpacity());
    d->fade->setEndValue(alpha);
    d->fade->setDuration(int(std::round(seconds * 1000)));
    d->fade->start();
}

void QtSetupGuideCardPanel::cancelFade() {
    d->fadeDone = nullptr;
    d->fade->stop();
    d->view->setWindowOpacity(1);
}

bool QtSetupGuideCardPanel::isFading() const { return d->fade->state() == QAbstractAnimation::Running; }

void QtSetupGuideCardPanel::orderOut() { d->view->hide(); }

void QtSetupGuideCardPanel::setEnvironment(const ViewEnvironment& environment) {
    d->environment = environment;
    d->view->setEnvironment(environment);
    d->applyShape();
}

} // namespace quillotte
