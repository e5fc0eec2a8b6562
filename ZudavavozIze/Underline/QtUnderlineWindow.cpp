/*
 * Draws a small rounded line in a frameless window that takes neither focus nor input. setFrame
 * places it and flash restarts a single animation, whose ticks turn the elapsed time into an
 * opacity through opacityAt and ask for a repaint. When the fade runs out the window stays shown;
 * orderOut is what hides it.
 */
#include "ZudavavozIze/Underline/QtUnderlineWindow.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Motion/Animation.h"
#include "DictationUI/Motion/PillMotion.h"
#include "Platform/Panel/X11OverlayWindowSystem.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace quillotte {

namespace {
class LineWidget final : public QWidget {
public:
    QColor colour;
    double opacity = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Source mode overwrites the pixels, so the transparent fill really erases the last frame;
        // blended normally it would change nothing. SourceOver is then restored to blend the
        // line's smooth edges.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QColor c = colour;
        // Replaces the colour's own alpha instead of multiplying it.
        c.setAlphaF(static_cast<float>(opacity));
        // The inset of one pixel leaves room for smooth edges: a window of 10 by 4 holds a line of
        // 8 by 2.
        const QRectF line(1, 1, width() - 2, height() - 2);
        QPainterPath path;
        path.addRoundedRect(line, 1, 1);
        p.fillPath(path, c);
    }
};
} // namespace

// Members are destroyed in reverse order, so the animation goes before the widget it updates.
struct QtUnderlineWindow::Window {
    LineWidget widget;
    QVariantAnimation fade;
};

// Eases in from 0 to 1, holds at 1, then falls back to 0. The fall's curve counts from its own
// start, so rise and hold are subtracted first.
double QtUnderlineWindow::opacityAt(double seconds) {
    using namespace PillMotion;
    if (seconds <= 0) return 0;
    if (seconds < underlineRise) return Animation::easeOut(underlineRise).progress(seconds);
    if (seconds < underlineRise + underlineHold) return 1;
    if (seconds < underlineTotal)
        return 1 - Animation::easeIn(underlineFall).progress(seconds - underlineRise - underlineHold);
    return 0;
}

// Resolves the light variant whatever scheme the desktop uses.
QColor QtUnderlineWindow::lineColour(const std::optional<DynamicColor>& brandGraphic) {
    if (!brandGraphic) return fallbackColour();
    return Painting::toQColor(brandGraphic->resolve(ColorScheme::light));
}

QColor QtUnderlineWindow::brandColour() { return lineColour(EditorialColors::find(ColorToken::brandGraphic)); }

QtUnderlineWindow::QtUnderlineWindow(QColor colour, std::shared_ptr<platform::OverlayWindowSystem> windowSystem)
    : w_(std::make_unique<Window>()) {
    QWidget& window = w_->widget;
    w_->widget.colour = colour;
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setAttribute(Qt::WA_X11DoNotAcceptFocus);
    window.setFocusPolicy(Qt::NoFocus);
    window.resize(10, 4);
    if (!windowSystem) windowSystem = std::make_shared<platform::X11OverlayWindowSystem>();
    // winId() creates the native window, so the flags and attributes above must be set before it.
    windowSystem->keepOnEveryWorkspace(window.winId());
    // These values only keep valueChanged firing; the opacity comes from the current time, in
    // milliseconds, and not from the animated value.
    w_->fade.setStartValue(0.0);
    w_->fade.setEndValue(1.0);
    w_->fade.setDuration(static_cast<int>(std::lround(PillMotion::underlineTotal * 1000)));
    QObject::connect(&w_->fade, &QVariantAnimation::valueChanged, &window, [this] {
        w_->widget.opacity = opacityAt(w_->fade.currentTime() / 1000.0);
        w_->widget.update();
    });
}

QtUnderlineWindow::~QtUnderlineWindow() { w_->fade.stop(); }

void QtUnderlineWindow::setFrame(const UnderlineRect& frame) {
    // Rounding can give 0, so each side is held to at least one pixel: a height of 0.3 becomes 1.
    w_->widget.setGeometry(static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.y)),
                           std::max(1, static_cast<int>(std::lround(frame.width))),
                           std::max(1, static_cast<int>(std::lround(frame.height))));
}

void QtUnderlineWindow::flash() {
    w_->widget.opacity = 0;
    if (!w_->widget.isVisible()) w_->widget.show();
    w_->widget.raise();
    // start() does nothing on a running animation, so without the stop a second flash would not
    // begin again from the rise.
    w_->fade.stop();
    w_->fade.start();
}

void QtUnderlineWindow::orderOut() {
    w_->fade.stop();
    w_->widget.opacity = 0;
    w_->widget.hide();
}

bool QtUnderlineWindow::isShown() const { return w_->widget.isVisible(); }
platform::NativeWindowId QtUnderlineWindow::nativeWindow() const { return w_->widget.winId(); }
QColor QtUnderlineWindow::colour() const { return w_->widget.colour; }
double QtUnderlineWindow::lineOpacity() const { return w_->widget.opacity; }

} // namespace quillotte
