/*
 * Lays out and paints the end of the live preview text. Both setters store their input and run
 * relayout, which chooses the text to show, breaks it into lines, cuts it to the line limit and
 * updates the accessible value and visibility. sizeHint and paintEvent only read the stored lines,
 * so whatever changes the font, the width or the text has to go through relayout first.
 */
#include "DictationUI/Pill/PillTextStrip.h"

#include "DictationCore/Preview/LiveTextPreview.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Pill/PillMetrics.h"
#include "DictationUI/Pill/PillStripLines.h"
#include "DictationUI/Pill/PillSurfacePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Qt's text layout breaks the lines where the platform's typesetter is not there to ask.
std::vector<std::string> typeset(std::string_view text, double width, const QFont& font) {
    if (text.empty()) return {};
    if (width <= 0) return {std::string(text)};
    const QString string = qs(text);
    QTextLayout layout(string, font);
    QTextOption option;
    // A word wider than the line is broken inside, so it cannot run past the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<std::string> lines;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width has to be set before the length is read, because setting it is what lays out
        // the line.
        line.setLineWidth(width);
        // A line that takes no text would make no progress, so the loop ends there.
        if (line.textLength() < 1) break;
        // Start and length count UTF-16 units, so the piece is cut from the QString and not from
        // the UTF-8 input.
        lines.push_back(string.mid(line.textStart(), line.textLength()).toStdString());
    }
    layout.endLayout();
    return lines;
}

} // namespace

PillTextStrip::PillTextStrip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // One element whose value is the heard words. Qt's accessibility has no
    // trait for an element that updates frequently, so none is set.
    markSingleElement(*this, QAccessible::StaticText);
    setAccessibleName(qs(LiveTextPreview::heardSoFar));
}

std::vector<std::string> PillTextStrip::typesetLines(std::string_view text, double width, double size) {
    return typeset(text, width, Fonts::systemFont(size));
}

// The reading scale enters here, so measuring, sizing and painting all use the same scaled font.
QFont PillTextStrip::font() const { return Fonts::systemFont(fontSize * environment_.readingScale); }

// Without a given width the strip may use the maximum; a given one is capped at it. The padding on
// both sides comes off afterwards.
double PillTextStrip::textWidth() const {
    const double outer = width_ ? std::min(*width_, PillMetrics::maximumWidth) : PillMetrics::maximumWidth;
    return outer - 2 * PillMetrics::horizontalPadding;
}

double PillTextStrip::textOpacity() const { return isVolatile_ ? volatileOpacity : 1.0; }

void PillTextStrip::setInputs(std::string text, bool isVolatile, PillAppearance appearance, std::optional<double> width) {
    text_ = std::move(text);
    isVolatile_ = isVolatile;
    appearance_ = appearance;
    width_ = width;
    relayout();
}

void PillTextStrip::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    relayout();
}

void PillTextStrip::relayout() {
    const QFont f = font();
    auto fontTypeset = [&f](std::string_view text, double width) { return typeset(text, width, f); };
    if (!width_) {
        // With no width the text is limited by characters; with one, by what the font fits in
        // whole words.
        display_ = LiveTextPreview::displayText(text_, LiveTextPreview::characterLimit);
    } else {
        display_ = PillStripLines::fittedTail(text_, std::min(*width_, PillMetrics::maximumWidth) -
                                                          2 * PillMetrics::horizontalPadding,
                                              PillStripLines::lineCount, fontTypeset);
    }
    // At most two lines, cut at the head: drop characters from the front
    // until what is left after the ellipsis fits.
    lines_ = fontTypeset(display_, textWidth());
    // The search runs over the number of characters dropped and ends at the smallest number that
    // fits. With 100 characters the first try drops 50: if that fits, hi becomes 50, otherwise lo
    // becomes 51. It relies on a shorter text not needing more lines.
    if (lines_.size() > static_cast<std::size_t>(PillStripLines::lineCount)) {
        const std::size_t total = characterCount(display_);
        // Starts at 1 because the uncut text has just proved too long.
        std::size_t lo = 1, hi = total;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const std::string candidate =
                std::string(LiveTextPreview::ellipsis) + characterSuffix(display_, total - mid);
            if (fontTypeset(candidate, textWidth()).size() <= static_cast<std::size_t>(PillStripLines::lineCount))
                hi = mid;
            else
                lo = mid + 1;
        }
        lines_ = fontTypeset(std::string(LiveTextPreview::ellipsis) + characterSuffix(display_, total - lo), textWidth());
    }
    // The spoken value is cut from the full text by a fixed character count, so it does not change
    // with font or width.
    setSingleElementValue(
        *this, qs(PillStripLines::joinedLines(text_, PillStripLines::charactersPerLine, PillStripLines::lineCount)));
    setVisible(!display_.empty());
    // The size hint depends on the new lines, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize PillTextStrip::sizeHint() const {
    if (display_.empty()) return {0, 0};
    const QFontMetricsF metrics(font());
    const double rs = environment_.readingScale;
    const auto n = static_cast<double>(lines_.size());
    // Gaps lie only between lines: two lines at reading scale 1 need twice the line height plus 7
    // plus 16. The vertical padding does not scale.
    const double height = n * metrics.height() + std::max(0.0, n - 1) * lineSpacing * rs + 2 * verticalPadding;
    double width = 0;
    if (width_) {
        width = std::min(*width_, PillMetrics::maximumWidth);
    } else {
        for (const std::string& line : lines_) width = std::max(width, metrics.horizontalAdvance(qs(line)));
        width = std::min(width + 2 * PillMetrics::horizontalPadding, PillMetrics::maximumWidth);
    }
    // Rounded up so that a fractional size does not clip the text.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void PillTextStrip::paintEvent(QPaintEvent*) {
    if (display_.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF surface(QPointF(0, 0), QSizeF(size()));
    // The strip is not a resting mark, so the mark's layers stay empty and the overlay adds only
    // the border.
    const PillSurfaceStyle style = PillSurfaceStyle::make(appearance_, surfaceIdentity, false,
                                                          environment_.reduceTransparency,
                                                          environment_.increaseContrast, environment_.displayScale);
    PillSurfacePainter::paintBackground(painter, surface, style);
    const QFont f = font();
    const QFontMetricsF metrics(f);
    painter.setFont(f);
    QColor ink = PillSurfacePainter::primaryInk();
    // The dimming goes into the ink's alpha, which leaves background and border at full strength.
    ink.setAlphaF(static_cast<float>(textOpacity()));
    painter.setPen(ink);
    // drawText places the baseline, hence the ascent. The step between lines must match the height
    // computed in sizeHint.
    double y = verticalPadding + metrics.ascent();
    for (const std::string& line : lines_) {
        painter.drawText(QPointF(PillMetrics::horizontalPadding, y), qs(line));
        y += metrics.height() + lineSpacing * environment_.readingScale;
    }
    PillSurfacePainter::paintOverlay(painter, surface, style);
}

} // namespace quillotte
