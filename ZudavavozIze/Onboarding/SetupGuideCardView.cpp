/*
 * Draws the guide card and puts it in a floating Qt window. The view paints shadow, arrow, ground,
 * border and text from one geometry helper, which also yields the window's shape, so the picture
 * and the mask agree. The panel owns the view and drives it with two animations, one for geometry
 * and one for opacity; a new move or fade stops the running one and starts from the value reached
 * so far. Frames arrive y-up and are turned over before they reach Qt.
 */
#include "ZudavavozIze/Onboarding/SetupGuideCardView.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Fonts.h"
#include "Platform/Panel/X11OverlayWindowSystem.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextLayout>
#include <QVariantAnimation>

#include <string>

namespace quillotte {

namespace SetupGuideCardLook {

// The tip sits at half height on the edge nearest the window. For a card on the right with a 12 ×
// 22 arrow at (22, 48), the tip is (22, 59) and the base runs down x = 34.
QPainterPath arrowPath(SetupGuidePlacement::Side side, double x, double y, double width, double height) {
    QPainterPath path;
    if (side == SetupGuidePlacement::Side::left) {
        path.moveTo(x + width, y + height / 2);
        path.lineTo(x, y);
        path.lineTo(x, y + height);
    } else {
        path.moveTo(x, y + height / 2);
        path.lineTo(x + width, y);
        path.lineTo(x + width, y + height);
    }
    path.closeSubpath();
    return path;
}

} // namespace SetupGuideCardLook

namespace {

namespace Look = SetupGuideCardLook;
namespace P = SetupGuidePlacement;

QColor hex(std::uint32_t rgb, double alpha = 1) {
    QColor c(QRgb(0xFF000000u | rgb));
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

SetupGuideCardView::SetupGuideCardView(P::Side side, QWidget* parent) : QWidget(parent), side_(side) {
    setAccessibleName(Look::message);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(sizeHint());
}

void SetupGuideCardView::setSide(P::Side side) {
    side_ = side;
    update();
}

// The accessible name is set along with the repaint, so that a screen reader gets the same line
// the card draws.
void SetupGuideCardView::setPointsAtHelpPage(bool pointsAtHelpPage) {
    if (pointsAtHelpPage == pointsAtHelpPage_) return;
    pointsAtHelpPage_ = pointsAtHelpPage;
    setAccessibleName(message());
    update();
}

QString SetupGuideCardView::message() const {
    return QString::fromUtf8(pointsAtHelpPage_ ? Look::helpPageMessage : Look::message);
}

namespace {
// The card's rectangle and the arrow's x inside the content.
std::pair<QRectF, double> cardAndArrow(P::Side side) {
    // With a 268 × 74 content at (22, 22), a card on the right has its arrow at x 22 and its
    // ground from 34 to 290; on the left the ground runs from 22 to 278 and the arrow starts at
    // 278. The ground is 256 wide either way.
    const QRectF content(P::margin, P::margin, P::cardSize.width, P::cardSize.height);
    QRectF card = content;
    double arrowX = 0;
    if (side == P::Side::right) {
        arrowX = content.left();
        card.setLeft(content.left() + Look::arrowWidth);
    } else {
        arrowX = content.right() - Look::arrowWidth;
        card.setRight(content.right() - Look::arrowWidth);
    }
    return {card, arrowX};
}
} // namespace

QRegion SetupGuideCardView::shape() const {
    const auto [card, arrowX] = cardAndArrow(side_);
    const double arrowY = card.center().y() - Look::arrowHeight / 2;
    QPainterPath path;
    path.addRoundedRect(card, Look::cornerRadius, Look::cornerRadius);
    // Uniting the two outlines gives one polygon for the region. Its points are rounded to whole
    // pixels, so the masked edge is hard, not antialiased.
    path = path.united(Look::arrowPath(side_, arrowX, arrowY, Look::arrowWidth, Look::arrowHeight));
    return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}

void SetupGuideCardView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize SetupGuideCardView::sizeHint() const {
    // The margin counts on both sides: 268 + 44 by 74 + 44 gives 312 × 118, the size panelFrame
    // asks for.
    return {int(P::cardSize.width + 2 * P::margin), int(P::cardSize.height + 2 * P::margin)};
}

void SetupGuideCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto [card, arrowX] = cardAndArrow(side_);
    const double arrowY = card.center().y() - Look::arrowHeight / 2;
    // Soft shadows first, a few blurred rings of black.
    painter.setPen(Qt::NoPen);
    // The rings go from widest to narrowest, 8, 6, 4 and 2 points beyond the card, each at alpha
    // 13 of 255. They overlap, so the shadow is darkest close to the card. With the shift of 5 the
    // widest reaches 13 points below it, inside the 22-point margin.
    for (int i = 4; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, int(0.32 * 255 / 6)));
        painter.drawRoundedRect(card.translated(0, 5).adjusted(-i * 2, -i * 2, i * 2, i * 2), Look::cornerRadius + i * 2,
                                Look::cornerRadius + i * 2);
    }
    painter.setBrush(hex(Look::accentHex));
    painter.drawPath(Look::arrowPath(side_, arrowX, arrowY, Look::arrowWidth, Look::arrowHeight));
    // The ground: solid charcoal under Reduce Transparency, else 85 % over the desktop.
    painter.setBrush(hex(Look::charcoalHex, environment_.reduceTransparency ? 1.0 : 0.92));
    painter.drawRoundedRect(card, Look::cornerRadius, Look::cornerRadius);
    const double border = Look::borderWidth(environment_.increaseContrast);
    painter.setPen(QPen(hex(0xFFFFFF, Look::borderOpacity(environment_.increaseContrast)), border));
    // Without this the border's rectangle would be filled with the ground's brush a second time,
    // making a translucent ground denser.
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the path is pulled in by half the border's width. A 1-point
    // border moves in by 0.5 and stays within the card.
    painter.drawRoundedRect(card.adjusted(border / 2, border / 2, -border / 2, -border / 2), Look::cornerRadius,
                            Look::cornerRadius);

    QFont font = Fonts::systemFont(13 * 0.75, QFont::DemiBold);
    painter.setFont(font);
    const QRectF text = card.adjusted(18, 0, -18, 0);
    const QString line = message();
    const QString name = QStringLiteral("Quillotte");
    QTextLayout layout(line, font);
    QTextCharFormat accent;
    accent.setForeground(hex(Look::accentHex));
    // Only the first occurrence of the name is coloured: characters 5 to 13 of the list message. A
    // line without the name is drawn all in white.
    if (const qsizetype at = line.indexOf(name); at >= 0)
        layout.setFormats({QTextLayout::FormatRange{int(at), int(name.size()), accent}});
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    std::vector<QTextLine> lines;
    // QTextLayout leaves the placing of lines to its caller. Each line is put below the last with
    // 4 points between, until createLine finds no more text.
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(text.width());
        line.setPosition(QPointF(0, height));
        height += line.height() + 4;
        lines.push_back(line);
    }
    layout.endLayout();
    // The gap after the last line is taken off, or the text would sit too high. Two lines of 16
    // add up to 40 and leave 36, so drawing starts 18 above the card's centre.
    height -= 4;
    painter.setPen(Qt::white);
    layout.draw(&painter, QPointF(text.left(), text.center().y() - height / 2));
}

// --- The panel ---

struct QtSetupGuideCardPanel::Impl {
    ViewEnvironment environment;
    std::shared_ptr<platform::OverlayWindowSystem> windowSystem;
    std::unique_ptr<SetupGuideCardView> view;
    // Both animations are children of the view, which deletes them; the pointers here do not own.
    QVariantAnimation* move = nullptr;
    QVariantAnimation* fade = nullptr;
    // Belongs to the latest fade only: a new fade replaces it and cancelFade drops it.
    std::function<void()> fadeDone;

    // Without a compositor the clear margin would show black: the window is
    // cut to the card, as the pill's is.
    bool shaped = false;
    void applyShape() {
        if (shaped)
            view->setMask(view->shape());
        else if (!view->mask().isEmpty())
            view->clearMask();
    }

    // Qt measures from the top, so the frame's upper edge is taken from the screen's height. On a
    // screen 1080 high, y 300 with height 118 gives a top of 1080 - 418 = 662.
    QRect toScreen(const RectF& frame) const {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double top = screen ? screen->geometry().height() : 0;
        return QRect(int(std::round(frame.x)), int(std::round(top - (frame.y + frame.height))), int(std::round(frame.width)),
                     int(std::round(frame.height)));
    }
};

QtSetupGuideCardPanel::QtSetupGuideCardPanel(ViewEnvironment environment,
                                             std::shared_ptr<platform::OverlayWindowSystem> windowSystem)
    : d(std::make_unique<Impl>()) {
    d->environment = environment;
    d->windowSystem = windowSystem ? std::move(windowSystem) : std::make_shared<platform::X11OverlayWindowSystem>();
    d->view = std::make_unique<SetupGuideCardView>(P::Side::right);
    QWidget* w = d->view.get();
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                      Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setWindowTitle(QStringLiteral("Quillotte guide"));
    d->view->setEnvironment(environment);
    d->move = new QVariantAnimation(w);
    d->move->setEasingCurve(QEasingCurve::Linear);
    QObject::connect(d->move, &QVariantAnimation::valueChanged, w,
                     [w](const QVariant& value) { w->setGeometry(value.toRect()); });
    d->fade = new QVariantAnimation(w);
    QObject::connect(d->fade, &QVariantAnimation::valueChanged, w,
                     [w](const QVariant& value) { w->setWindowOpacity(value.toDouble()); });
    Impl* impl = d.get();
    QObject::connect(d->fade, &QVariantAnimation::finished, w, [impl] {
        // The callback is taken out before it runs, so one that starts another fade does not have
        // its own new callback cleared.
        if (auto done = std::exchange(impl->fadeDone, nullptr)) done();
    });
}

QtSetupGuideCardPanel::~QtSetupGuideCardPanel() = default;

QWidget* QtSetupGuideCardPanel::window() const { return d->view.get(); }

bool QtSetupGuideCardPanel::isVisible() const { return d->view->isVisible(); }

void QtSetupGuideCardPanel::setContent(P::Side side) {
    d->view->setSide(side);
    // The arrow changes edge with the side, so a mask made for the old side would cut it off.
    d->applyShape();
}

void QtSetupGuideCardPanel::setPointsAtHelpPage(bool pointsAtHelpPage) {
    d->view->setPointsAtHelpPage(pointsAtHelpPage);
}

void QtSetupGuideCardPanel::setFrame(const RectF& frame, double seconds) {
    const QRect target = d->toScreen(frame);
    // A move still running would go on writing its own geometry over the new one.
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
    // The compositor is asked at each showing, so one that started or ended while the card was
    // hidden is taken into account.
    d->shaped = !d->windowSystem->compositorRuns();
    d->applyShape();
    // Opacity is set before show, so a card that is to fade in from 0 does not flash at its
    // earlier opacity.
    d->view->setWindowOpacity(alpha);
    d->view->show();
    d->view->raise();
}

void QtSetupGuideCardPanel::fadeTo(double alpha, double seconds, std::function<void()> done) {
    d->fade->stop();
    d->fadeDone = std::move(done);
    // Starting from the present opacity lets a fade-out that interrupts a fade-in go on from there
    // without a jump.
    d->fade->setStartValue(d->view->windowOpacity());
    d->fade->setEndValue(alpha);
    d->fade->setDuration(int(std::round(seconds * 1000)));
    d->fade->start();
}

void QtSetupGuideCardPanel::cancelFade() {
    // The callback is dropped before the stop, so a cancelled fade cannot hide the panel.
    d->fadeDone = nullptr;
    d->fade->stop();
    d->view->setWindowOpacity(1);
}

bool QtSetupGuideCardPanel::isFading() const { return d->fade->state() == QAbstractAnimation::Running; }

void QtSetupGuideCardPanel::orderOut() { d->view->hide(); }

} // namespace quillotte
