/*
 * Draws an achievement card on a square of 360 points, both as a widget and as an exported
 * picture. The static paint does the drawing for both, so the two cannot drift apart; they differ
 * in the ground, which picks the palette, and in the painter's scale. Paint first measures its
 * parts, the code square included, then asks ShareCardLayout::place for the top and the spacing,
 * and then draws downwards from there. Any part added to the drawing must therefore be counted in
 * the measuring as well. Text that may be too wide goes through ShareCardText::fit.
 */
#include "DictationUI/Share/StreakShareCard.h"

#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RingPainter.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Share/VoiceCodeSquare.h"

#include <QConicalGradient>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <functional>

#include <array>
#include <cmath>

namespace quillotte {

double ShareCardType::figure(std::int64_t number) { return number >= 100000 ? figureSmall : figureLarge; }

// Three cases in order: centred, moved down to clear the ring's stroke, and moved down with closer
// gaps. With 2 gaps, parts of 270 give a height of 326 and a top of 17. Parts of 295 would centre
// at 4.5, less than the stroke's 7, so the top is 7 and the height of 351 still fits. Parts of 300
// need 363 from there, so the spacing falls from 28 to (360 - 7 - 300) / 2 = 26.5.
ShareCardLayout::Stack ShareCardLayout::place(double parts, double gaps) {
    const double height = parts + gaps * stackSpacing;
    const double centred = (side - height) / 2;
    // Centred, a voice card loses its ring's top (the stroke reaches 7 points past its frame) and a large code's bottom
    // off the picture: move down, then close the gaps, only as far as keeps them on.
    const double overhang = ringLineWidth / 2;
    if (centred >= overhang) return {centred, stackSpacing};
    if (overhang + height <= side) return {overhang, stackSpacing};
    // The spacing stops at 0, so children never overlap; parts taller than 353 points run past the
    // bottom instead.
    return {overhang, gaps > 0 ? std::max(0.0, (side - overhang - parts) / gaps) : stackSpacing};
}

// Whole points per module keep the modules equal in size. 29 modules give floor(72 / 29) = 2
// points each and a side of 58. From 73 modules up the factor stays at 1, so the side passes
// codeLimit: 77 modules take 77 points.
double ShareCardLayout::codeSide(int modules) {
    if (modules <= 0) return 0;
    return modules * std::max(1.0, std::floor(codeLimit / modules));
}

namespace ShareCardText {

// The font is a copy, so the caller's own font keeps its size and must be set to the returned
// pointSize before drawing. For a width of 162 and a minimum of 0.6, a text 200 wide is scaled to
// 0.81; one 300 wide would need 0.54, stops at 0.6 and is cut.
Fitted fit(QFont font, const QString& text, double width, double minimumScale) {
    const double size = Fonts::size(font);
    QFontMetricsF metrics(font);
    const double natural = metrics.horizontalAdvance(text);
    double scale = 1;
    if (natural > width && natural > 0) {
        scale = std::max(minimumScale, width / natural);
        Fonts::setSize(font, size * scale);
        metrics = QFontMetricsF(font);
        // Hinted advances do not scale exactly: a line that fits at its
        // scale shrinks a little further rather than lose its end.
        while (metrics.horizontalAdvance(text) > width && scale > minimumScale) {
            scale = std::max(minimumScale, scale - 0.005);
            Fonts::setSize(font, size * scale);
            metrics = QFontMetricsF(font);
        }
    }
    // Measured again at the final size: a text still too wide here has reached minimumScale. With
    // a minimum of 1 there is no shrinking at all and the text is cut straight away.
    const QString shown =
        metrics.horizontalAdvance(text) > width ? metrics.elidedText(text, Qt::ElideRight, width) : text;
    return {shown, size * scale};
}

} // namespace ShareCardText

namespace {

// The colours of one ground, resolved once at the start of a paint so that the drawing code need
// not ask which ground it is on.
struct Palette {
    QColor background;
    QColor track;
    std::array<QColor, 3> ring;
    QColor accent;
    QColor figure;
    // The ink of caption, facts and name at an opacity.
    std::function<QColor(double)> ink;
};

// The shared branch returns before the environment is read, which keeps an exported picture the
// same under any appearance.
Palette paletteFor(ShareCardGround ground, const ViewEnvironment& environment) {
    using Painting::toQColor;
    if (ground == ShareCardGround::shared) {
        return {toQColor(ShareCardColors::night),
                toQColor(ShareCardColors::cream.faded(0.12)),
                {toQColor(ShareCardColors::ember), toQColor(ShareCardColors::flame), toQColor(ShareCardColors::flame)},
                toQColor(ShareCardColors::flame),
                toQColor(ShareCardColors::cream),
                [](double o) { return toQColor(ShareCardColors::cream.faded(o)); }};
    }
    const QColor graphic = Painting::resolve(ColorToken::brandGraphic, environment);
    // One colour in all three ring stops makes the gradient flat on the page ground. The ink
    // function captures the environment by value, so it does not depend on the caller's reference
    // staying alive.
    return {Painting::resolve(ColorToken::controlBackground, environment),
            Painting::resolve(EditorialTint::track(), environment),
            {graphic, graphic, graphic},
            graphic,
            Painting::primary(environment),
            // The page ground's ink is always the primary colour at 0.75.
            [environment](double) { return Painting::primary(environment, 0.75); }};
}

// A one-line text in a width, shrinking to `minimumScale` before it truncates.
void drawFitted(QPainter& painter, QFont font, const QString& text, double centreX, double top, double width,
                double minimumScale, double& height) {
    // The baseline is the top plus the ascent of the fitted font, so a shrunk text keeps to the
    // top of its slot. The height handed back is that of the fitted font as well. The pen is the
    // caller's to set beforehand.
    const ShareCardText::Fitted fitted = ShareCardText::fit(font, text, width, minimumScale);
    Fonts::setSize(font, fitted.pointSize);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.drawText(QPointF(centreX - metrics.horizontalAdvance(fitted.shown) / 2, top + metrics.ascent()),
                     fitted.shown);
    height = metrics.height();
}

QString qt(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

StreakShareCardView::StreakShareCardView(ShareCardContent content, ShareCardGround ground, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), ground_(ground) {
    // The spoken name is built with the default environment's locale at first; setEnvironment
    // builds it again when the real one arrives.
    setFixedSize(360, 360);
    setAccessibleName(qt(content_.accessibilityText(environment_.locale)));
}

void StreakShareCardView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    setAccessibleName(qt(content_.accessibilityText(environment_.locale)));
    update();
}

void StreakShareCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, content_, ground_, environment_);
}

void StreakShareCardView::paint(QPainter& painter, const ShareCardContent& content, ShareCardGround ground,
                                const ViewEnvironment& environment) {
    const Palette palette = paletteFor(ground, environment);
    // Paired with the restore at the end, so the hints, pens and fonts set in between do not leak
    // into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double side = ShareCardLayout::side;
    painter.fillRect(QRectF(0, 0, side, side), palette.background);

    const QFont factsFont = Fonts::systemFont(ShareCardType::facts, QFont::Medium);
    const QFont nameFont = Fonts::systemFont(ShareCardType::name, QFont::Medium);
    const QFont wordmarkFont = Fonts::systemFont(ShareCardType::wordmark, QFont::DemiBold);
    const auto facts = content.facts();
    const std::string firstName = content.firstName();

    // The code square of a voice card.
    double codeSide = 0;
    // The side comes from the module count, and the image is asked for at the export scale: 29
    // modules give 58 points and an image of 174 pixels, which is 6 pixels per module. If the
    // image cannot be made, the side returns to 0 so that the footer leaves no empty box for it.
    std::optional<QImage> code;
    if (const auto text = content.voiceCode()) {
        const int modules = VoiceCodeSquare::moduleCount(*text);
        if (modules > 0) {
            codeSide = ShareCardLayout::codeSide(modules);
            code = VoiceCodeSquare::render(*text, codeSide * ShareCardRenderer::scale);
            if (!code) codeSide = 0;
        }
    }
    const double codeBox = codeSide > 0 ? codeSide + 2 * ShareCardLayout::codeInset : 0;

    // The footer: the wordmark (and the name) beside the code square.
    const QFontMetricsF wordmarkMetrics(wordmarkFont);
    const QFontMetricsF nameMetrics(nameFont);
    const QString wordmark = QCoreApplication::translate("StreakShareCardView", "Quillotte");
    // Five bars 4 points wide with four gaps of 3 make 32 points; the bars drawn below step by 4 +
    // 3 = 7 to match.
    const double markWidth = 5 * 4 + 4 * 3;
    // 26 is the height of the tallest bar, so the line holds the mark even where the font is
    // lower.
    const double wordmarkHeight = std::max(26.0, wordmarkMetrics.height());
    const double wordmarkWidth = markWidth + 10 + wordmarkMetrics.horizontalAdvance(wordmark);
    const QString name = qt(firstName);
    const double nameWidth = firstName.empty() ? 0 : nameMetrics.horizontalAdvance(name);
    const double leftWidth = std::max(wordmarkWidth, nameWidth);
    const double leftHeight = wordmarkHeight + (firstName.empty() ? 0 : 6 + nameMetrics.height());
    // The row is as tall as the taller of its two halves; each half is centred in it when drawn.
    const double footerHeight = std::max(leftHeight, codeBox);
    const double footerWidth = leftWidth + (codeBox > 0 ? 16 + codeBox : 0);

    const double factsHeight = facts ? QFontMetricsF(factsFont).height() : 0;
    // The stack's children are the ring, the facts if there are any, and the footer, so there is
    // one gap fewer than children.
    const double gaps = facts ? 2 : 1;
    const double parts = ShareCardLayout::ringSide + (facts ? factsHeight : 0) + footerHeight;
    const ShareCardLayout::Stack stack = ShareCardLayout::place(parts, gaps);
    const double spacing = stack.spacing;
    double y = stack.top;
    const double cx = side / 2;

    // The ring block.
    const QRectF ring(cx - ShareCardLayout::ringSide / 2, y, ShareCardLayout::ringSide, ShareCardLayout::ringSide);
    RingPainter::circle(painter, ring, ShareCardLayout::ringLineWidth, palette.track);
    const double fraction = content.fraction();
    // At zero nothing is drawn over the track; a zero-length arc with round caps would otherwise
    // leave a dot at the top.
    if (fraction > 0) {
        // From twelve o'clock clockwise: Qt's conical gradient runs
        // counter-clockwise, so its stops are laid out mirrored.
        QConicalGradient gradient(ring.center(), 90);
        gradient.setColorAt(0, palette.ring[0]);
        // Read clockwise the stops run from 1 down to 0: ring[0] at the start, ring[1] halfway,
        // ring[2] at the end. The tiny step from 0.0001 to 0 puts the jump back to the first
        // colour at twelve o'clock, not in a visible blend.
        gradient.setColorAt(0.0001, palette.ring[2]);
        gradient.setColorAt(0.5, palette.ring[1]);
        gradient.setColorAt(1, palette.ring[0]);
        QPen pen(QBrush(gradient), ShareCardLayout::ringLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A full ring is a closed ellipse with no caps to overlap at the top. Below that a
        // negative sweep runs clockwise: 0.25 gives -90 degrees, from twelve to three o'clock.
        if (fraction >= 1) {
            painter.drawEllipse(ring);
        } else {
            QPainterPath arc;
            arc.arcMoveTo(ring, 90);
            arc.arcTo(ring, 90, -360 * fraction);
            painter.drawPath(arc);
        }
    }
    // The centre column: symbol, figure, caption, 2 points apart.
    const QFont figureFont = Fonts::serifFont(ShareCardType::figure(content.number()), QFont::Medium);
    const QFont captionFont = Fonts::systemFont(ShareCardType::caption, QFont::Medium);
    const double symbolSide = ShareCardType::symbol * 1.25;
    const double figureHeight = QFontMetricsF(figureFont).height();
    const double captionHeight = QFontMetricsF(captionFont).height();
    // The column is measured with the unshrunk fonts, and the steps below use the same heights. A
    // long figure that shrinks therefore leaves the caption where it was.
    const double column = symbolSide + 2 + figureHeight + 2 + captionHeight;
    double cy = ring.center().y() - column / 2;
    // Our symbol drawings come in one weight: the symbol font's semibold has no stand-in on this system.
    SymbolImage::paint(painter, QRectF(cx - symbolSide / 2, cy, symbolSide, symbolSide), content.symbolName(), palette.accent);
    cy += symbolSide + 2;
    painter.setPen(palette.figure);
    double drawn = 0;
    // The figure gets 210 - 48 = 162 points, which keeps it off the ring's stroke on both sides.
    drawFitted(painter, figureFont, qt(NumberFormat::grouped(content.number(), environment.locale)), cx, cy,
               ShareCardLayout::ringSide - 2 * 24, 0.6, drawn);
    cy += figureHeight + 2;
    painter.setPen(palette.ink(0.8));
    drawFitted(painter, captionFont, qt(content.caption()), cx, cy, ShareCardLayout::ringSide, 1, drawn);
    y += ShareCardLayout::ringSide + spacing;

    if (facts) {
        painter.setPen(palette.ink(0.8));
        drawFitted(painter, factsFont, qt(*facts), cx, y, side - 2 * 20, 0.7, drawn);
        y += factsHeight + spacing;
    }

    // The footer row, vertically centred, 16 points apart.
    const double fx = cx - footerWidth / 2;
    const double leftTop = y + (footerHeight - leftHeight) / 2;
    const std::array<double, 5> bars{10, 18, 26, 16, 8};
    // Each bar is centred on the height of the wordmark's line, and a radius of half its width
    // rounds its ends.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const QRectF bar(fx + static_cast<double>(i) * 7, leftTop + (wordmarkHeight - bars[i]) / 2, 4, bars[i]);
        painter.fillPath(RoundedShapes::continuous(bar, bar.width() / 2), palette.accent);
    }
    painter.setPen(palette.figure);
    painter.setFont(wordmarkFont);
    painter.drawText(QPointF(fx + markWidth + 10, leftTop + (wordmarkHeight - wordmarkMetrics.height()) / 2 + wordmarkMetrics.ascent()),
                     wordmark);
    if (!firstName.empty()) {
        painter.setPen(palette.ink(0.7));
        painter.setFont(nameFont);
        painter.drawText(QPointF(fx, leftTop + wordmarkHeight + 6 + nameMetrics.ascent()),
                         nameMetrics.elidedText(name, Qt::ElideRight, std::max(leftWidth, 1.0)));
    }
    if (code) {
        // The backing is 8 points larger than the code on each side, a light border that sets the
        // dark modules off from the card's ground.
        const QRectF backing(fx + leftWidth + 16, y + (footerHeight - codeBox) / 2, codeBox, codeBox);
        painter.fillPath(RoundedShapes::continuous10(backing), Painting::toQColor(ShareCardColors::cream));
        // Smoothing would blur the module edges when the image is drawn at another size, as in the
        // widget, where its pixels do not match the screen's.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(backing.x() + ShareCardLayout::codeInset, backing.y() + ShareCardLayout::codeInset,
                                 codeSide, codeSide),
                          *code);
    }
    painter.restore();
}

namespace ShareCardRenderer {

std::optional<QImage> render(const ShareCardContent& content) {
    const int pixels = static_cast<int>(side * scale);
    QImage image(pixels, pixels, QImage::Format_RGB32);
    // A QImage is null when its memory could not be had, and painting on it would do nothing.
    if (image.isNull()) return std::nullopt;
    image.fill(Qt::black);
    {
        // The inner scope ends the painter before the image is returned. The scale of 3 lets paint
        // keep its 360-point coordinates while filling 1080 pixels.
        QPainter painter(&image);
        painter.scale(scale, scale);
        // Fixed colours and sizes only: the environment does not reach the shared ground.
        StreakShareCardView::paint(painter, content, ShareCardGround::shared, ViewEnvironment{});
    }
    return image;
}

} // namespace ShareCardRenderer

} // namespace quillotte
