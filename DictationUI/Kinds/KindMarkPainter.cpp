/*
 * Draws one kind mark with the caller's painter, as line art, a letter, or line art with a
 * lettered badge, by the alternative the kind holds. paint() makes that choice, hands shapes to
 * lineMark and text to letter, and derives the sizes from the square, so the mark scales with it.
 * Nothing is kept between calls.
 */
#include "DictationUI/Kinds/KindMarkPainter.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationUI/Kinds/KindMarkShapes.h"
#include "DictationUI/Kit/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quillotte {

namespace {

void lineMark(QPainter& painter, KindMarkShape mark, const QRectF& square, const KindMarkPainter::Style& style) {
    QPen pen(style.ink, KindMarkPainter::lineWidth(square.width(), style.emphasized), Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(KindMarkShapes::path(mark, square));
    // The solid parts are filled with the pen off; a pen would widen them by half a line width on
    // each side.
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.ink);
    painter.drawPath(KindMarkShapes::filledPath(mark, square));
}

// One line of text centred in the box, shrunk down to half size to fit.
void letter(QPainter& painter, const QString& text, const QRectF& box, double pointSize, QFont::Weight weight,
            const QColor& ink) {
    if (text.isEmpty()) return;
    QFont font = Fonts::systemFont(pointSize, weight);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    // Text twice as wide as the box gets half the point size and fits; text three times as wide
    // also stops at half and still overflows.
    if (width > box.width() && width > 0)
        Fonts::setSize(font, pointSize * std::max(KindMarkPainter::minimumTextScale, box.width() / width));
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

} // namespace

bool KindMarkPainter::isEmphasized(bool boldText, bool increaseContrast) { return boldText || increaseContrast; }

double KindMarkPainter::lineWidth(double size, bool emphasized) {
    // The widths are in units of the 24-unit grid, so a mark with side 20 gets 1.75 * 20 / 24,
    // about 1.46, or 1.875 when emphasized.
    return size * (emphasized ? emphasisedLineWidth : normalLineWidth) / 24;
}

QString KindMarkPainter::shownLetter(const std::string& text) {
    const auto first = firstCharacter(text);
    // Upper-casing can lengthen the one character taken, which is one reason letter() may have to
    // shrink its text.
    return first ? QString::fromStdString(uppercased(*first)) : QString();
}

void KindMarkPainter::paint(QPainter& painter, const KindMarkKind& kind, const QRectF& square, const Style& style) {
    // The caller's pen, brush, font and hints come back at restore(); the opacity it has set stays
    // in force while the mark is drawn.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double size = std::min(square.width(), square.height());
    if (std::holds_alternative<KindMarkKind::NormalRules>(kind.value)) {
        lineMark(painter, KindMarkShape::normalRulesMark, square, style);
    } else if (const auto* c = std::get_if<KindMarkKind::Category>(&kind.value)) {
        lineMark(painter, KindMarkShapes::forCategory(c->category), square, style);
    } else if (const auto* l = std::get_if<KindMarkKind::Letter>(&kind.value)) {
        letter(painter, shownLetter(l->initial), square, letterScale * size,
               style.emphasized ? QFont::DemiBold : QFont::Normal, style.ink);
    } else if (const auto* b = std::get_if<KindMarkKind::Borrowed>(&kind.value)) {
        lineMark(painter, KindMarkShapes::forCategory(b->category), square, style);
        // With a side of 20 the badge is 8.4 wide and its top-left corner is at 11.6, 11.6; right
        // to left it moves to x = 0. Lines, disc and letter must be drawn in this order, or the
        // disc would cover the letter.
        const double side = badgeSide * size;
        const double x = style.rightToLeft ? square.left() : square.right() - side;
        const QRectF badge(x, square.bottom() - side, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.background);
        painter.drawEllipse(badge);
        letter(painter, shownLetter(b->initial), badge, badgeFontScale * size,
               style.emphasized ? QFont::Bold : QFont::DemiBold, style.ink);
    }
    painter.restore();
}

} // namespace quillotte
