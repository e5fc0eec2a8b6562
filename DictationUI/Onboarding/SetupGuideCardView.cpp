/*
 * Paints the guide card and its arrow by hand, from the state and the environment the view holds.
 * One helper, cardAndArrow, places both parts from the side; the shadows, the window shape and the
 * painting read it, so the three agree. The setters store a value and ask for a repaint, and
 * paintEvent then layers shadows, arrow, ground, border and text in that order. The blurred
 * shadows are kept in a static map between paints.
 */
#include "DictationUI/Onboarding/SetupGuideCardView.h"

#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/ShadowBlur.h"
#include "DictationUI/Onboarding/SetupGuideCardLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace quillotte {

namespace SetupGuideCardLook {

// The tip lies halfway down one edge and the base fills the opposite one, so with this rectangle
// against the card the base meets the card's edge.
QPainterPath arrowPath(SetupGuideCardSide side, double x, double y, double width, double height) {
    QPainterPath path;
    if (side == SetupGuideCardSide::left) {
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
using Side = SetupGuideCardSide;

QColor hex(std::uint32_t rgb, double alpha = 1) {
    QColor c(QRgb(0xFF000000u | rgb));
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

SetupGuideCardView::SetupGuideCardView(SetupGuideCardState state, QWidget* parent)
    : QWidget(parent), state_(std::move(state)) {
    setAccessibleName(message());
    setAttribute(Qt::WA_TranslucentBackground);
    resize(sizeHint());
}

// Both sides give the same sizeHint, so a repaint is enough here, but shape() moves with the side
// and has to be asked for again.
void SetupGuideCardView::setState(SetupGuideCardState state) {
    state_ = std::move(state);
    setAccessibleName(message());
    update();
}

QString SetupGuideCardView::message() const { return QString::fromStdString(state_.message); }

namespace {
// The card's rectangle and the arrow's x inside the content.
std::pair<QRectF, double> cardAndArrow(Side side) {
    // The content spans x 22 to 290. On the right side the arrow takes 22 to 34 and the card 34 to
    // 290; on the left the card takes 22 to 278 and the arrow 278 to 290.
    const QRectF content(Look::margin, Look::margin, Look::cardSize.width, Look::cardSize.height);
    QRectF card = content;
    double arrowX = 0;
    if (side == Side::right) {
        arrowX = content.left();
        card.setLeft(content.left() + Look::arrowWidth);
    } else {
        arrowX = content.right() - Look::arrowWidth;
        card.setRight(content.right() - Look::arrowWidth);
    }
    return {card, arrowX};
}

QPainterPath cardPath(const QRectF& card) { return RoundedShapes::continuous(card, Look::cornerRadius); }

// Draws the shape in opaque black; the caller's painter opacity lightens it. The inner block ends
// the painter before the image is read for blurring.
QImage blurredShadow(const QPainterPath& shape, const QSize& size, double radius) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, Qt::black);
    }
    return ShadowBlur::blurred(image, radius);
}

// The card's and the arrow's shadows in a view of `size`, made once per
// side and size.
const QImage& shadows(Side side, const QSize& size) {
    // The key leaves out the environment because the shadows don't depend on it. References into a
    // std::map stay valid as entries are added, so the image can be returned by reference.
    static std::map<std::tuple<Side, int, int>, QImage> made;
    const auto key = std::make_tuple(side, size.width(), size.height());
    if (auto found = made.find(key); found != made.end()) return found->second;
    const auto [card, arrowX] = cardAndArrow(side);
    const double arrowY = card.center().y() - Look::arrowHeight / 2;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setOpacity(Look::shadowOpacity);
        painter.drawImage(QPointF(0, Look::cardShadowOffsetY),
                          blurredShadow(cardPath(card), size, Look::cardShadowRadius));
        painter.drawImage(QPointF(0, Look::arrowShadowOffsetY),
                          blurredShadow(Look::arrowPath(side, arrowX, arrowY, Look::arrowWidth, Look::arrowHeight),
                                        size, Look::arrowShadowRadius));
    }
    return made.emplace(key, std::move(image)).first->second;
}

} // namespace

QRegion SetupGuideCardView::shape() const {
    const auto [card, arrowX] = cardAndArrow(state_.side);
    const double arrowY = card.center().y() - Look::arrowHeight / 2;
    QPainterPath path;
    // Plain round corners here, while paintEvent draws continuous ones. The outline is rounded to
    // whole pixels, so the region has a hard edge.
    path.addRoundedRect(card, Look::cornerRadius, Look::cornerRadius);
    path = path.united(Look::arrowPath(state_.side, arrowX, arrowY, Look::arrowWidth, Look::arrowHeight));
    return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}

void SetupGuideCardView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize SetupGuideCardView::sizeHint() const {
    return {int(Look::cardSize.width + 2 * Look::margin), int(Look::cardSize.height + 2 * Look::margin)};
}

void SetupGuideCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto [card, arrowX] = cardAndArrow(state_.side);
    const double arrowY = card.center().y() - Look::arrowHeight / 2;
    painter.drawImage(QPointF(0, 0), shadows(state_.side, size()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hex(Look::accentHex));
    painter.drawPath(Look::arrowPath(state_.side, arrowX, arrowY, Look::arrowWidth, Look::arrowHeight));
    // The ground: solid charcoal under Reduce Transparency, else charcoal at
    // 85 % over the material.
    const QPainterPath ground = RoundedShapes::continuous(card, Look::cornerRadius);
    if (!environment_.reduceTransparency) {
        painter.setBrush(hex(Look::materialHex, Look::materialOpacity));
        painter.drawPath(ground);
    }
    // With an opaque charcoal token, 85 % over the 80 % material lets 0.15 × 0.2 = 3 % of what
    // lies behind show through; under Reduce Transparency nothing does.
    QColor charcoal = Painting::resolve(ColorToken::charcoal, environment_);
    charcoal.setAlphaF(charcoal.alphaF() * (environment_.reduceTransparency ? 1.0 : Look::charcoalOverMaterial));
    painter.setBrush(charcoal);
    painter.drawPath(ground);
    const double border = Look::borderWidth(environment_.increaseContrast);
    painter.setPen(QPen(hex(0xFFFFFF, Look::borderOpacity(environment_.increaseContrast)), border));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so insetting by half its width keeps the stroke inside the card:
    // 0.5 wide gives an inset of 0.25 and a radius of 13.75.
    painter.drawPath(RoundedShapes::continuous(card.adjusted(border / 2, border / 2, -border / 2, -border / 2),
                                               Look::cornerRadius - border / 2));

    // The font call turns points into pixels itself.
    const QFont font = Fonts::systemFont(Look::textSize, QFont::Weight(Look::textWeight));
    painter.setFont(font);
    const QRectF text = card.adjusted(18, 0, -18, 0);
    const QString line = message();
    const QString name = QStringLiteral("Quillotte");
    QTextLayout layout(line, font);
    QTextCharFormat accent;
    accent.setForeground(hex(Look::accentHex));
    // Just the first, case-exact occurrence is coloured; a line without the name stays white
    // throughout.
    if (const qsizetype at = line.indexOf(name); at >= 0)
        layout.setFormats({QTextLayout::FormatRange{int(at), int(name.size()), accent}});
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    std::vector<QTextLine> lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The wrap width is 256 − 36 = 220. createLine gives an invalid line once the text is used
        // up, which ends the loop.
        line.setLineWidth(text.width());
        line.setPosition(QPointF(0, height));
        height += line.height() + Look::lineSpacing;
        lines.push_back(line);
    }
    layout.endLayout();
    // Takes back the gap added after the last line, so the block is centred on its text: two lines
    // of 16 make 36, not 40, and start 18 above the middle.
    height -= Look::lineSpacing;
    painter.setPen(Qt::white);
    layout.draw(&painter, QPointF(text.left(), text.center().y() - height / 2));
}

} // namespace quillotte
