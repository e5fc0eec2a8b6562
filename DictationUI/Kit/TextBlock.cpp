/*
 * Lays out, draws and lets the user select a block of text, which shrinks, wraps or is cut to fit
 * its width. Size hints, painting and hit testing take their lines from layoutFor, which caches
 * them by width, so a change to text_ or style_ must be followed by forgetLayouts. During an
 * animated change previous_ holds the old text while roll_ goes from 0 to 1, and paintEvent
 * chooses a fade, a roll or plain lines from that state. The selection is two offsets into text_,
 * mapped to the screen through the start of each line.
 */
#include "DictationUI/Kit/TextBlock.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/LineBreaks.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Motion/NumericRoll.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace quillotte {

TextBlock::TextBlock(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The members are set directly, as there is no cached layout to drop yet and no old text to
// animate from.
TextBlock::TextBlock(const QString& text, const TextStyle& style, QWidget* parent) : TextBlock(parent) {
    text_ = text;
    style_ = style;
    setAccessibleName(text);
}

TextBlock::~TextBlock() = default;

void TextBlock::setText(const QString& text) { setText(text, Change::instant); }

// Setting the same text again returns early and leaves a running change alone. Reduced motion
// turns a cross-fade into an instant change, while a roll still runs in its reduced form. A change
// from empty text is instant too, having nothing to animate away.
void TextBlock::setText(const QString& text, Change change) {
    if (text == text_) return;
    const bool fades = change == Change::crossFade && !environment_.reduceMotion;
    const bool rolls = change == Change::numericRoll || change == Change::numericRollDown;
    if ((rolls || fades) && !text_.isEmpty()) {
        crossFading_ = change == Change::crossFade;
        rollsDown_ = change == Change::numericRollDown;
        previous_ = text_;
        if (!roll_) {
            roll_ = new AnimatedValue(0, this);
            connect(roll_, &AnimatedValue::changed, this, [this] {
                // Once the animation stops, dropping the old text makes isChanging false and
                // paintEvent goes back to plain lines.
                if (!roll_->isAnimating()) previous_.clear();
                update();
            });
        }
        // The setting is held for the whole run, so an environment change halfway doesn't switch
        // the offsets paintRoll uses.
        rollReduced_ = environment_.reduceMotion;
        roll_->set(0);
        roll_->animateTo(1, crossFading_ ? PillMotion::reducedFade : NumericRoll::animation(rollReduced_));
    } else {
        previous_.clear();
        if (roll_) roll_->set(1);
    }
    text_ = text;
    // The old offsets have no meaning in the new text, so the selection collapses to its start.
    anchor_ = cursor_ = 0;
    forgetLayouts();
    setAccessibleName(text);
    updateGeometry();
    update();
}

bool TextBlock::isChanging() const { return roll_ && roll_->isAnimating() && !previous_.isEmpty(); }

void TextBlock::finishChange() {
    if (roll_) roll_->finish();
    previous_.clear();
    update();
}

void TextBlock::seekChangeForTesting(double seconds) {
    if (roll_) roll_->seekForTesting(seconds);
}

void TextBlock::setStyle(const TextStyle& style) {
    style_ = style;
    forgetLayouts();
    updateGeometry();
    update();
}

// The font and line breaks come from style_ alone, so a new environment affects the ink and needs
// a repaint but no new layout.
void TextBlock::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

void TextBlock::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void TextBlock::setDrawingOffset(QPointF offset) {
    drawingOffset_ = offset;
    update();
}

void TextBlock::setColor(std::optional<QColor> color) {
    color_ = color;
    update();
}

void TextBlock::forgetLayouts() {
    layouts_ = {};
    idealWidth_.reset();
}

// The width at which no paragraph has to wrap, capped at the style's maximum. It is cached until
// forgetLayouts.
double TextBlock::idealWidth() const {
    if (idealWidth_) return *idealWidth_;
    const QFont font = Painting::font(style_);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& paragraph : text_.split(QLatin1Char('\n'))) {
        if (style_.lineLimit == 1) {
            widest = std::max(widest, metrics.horizontalAdvance(paragraph));
            continue;
        }
        // Measured by the shaper that wraps it: its width of a line with
        // spaces can be a point wider than the font metrics' advance, and a
        // block given the smaller width broke a short name over two lines.
        QTextLayout shaper(paragraph, font);
        shaper.beginLayout();
        QTextLine line = shaper.createLine();
        if (line.isValid()) {
            // Asking for as many columns as the paragraph has characters keeps it on one line,
            // whose natural width is then the unwrapped width.
            line.setNumColumns(static_cast<int>(paragraph.size()));
            widest = std::max(widest, line.naturalTextWidth());
        }
        shaper.endLayout();
    }
    if (style_.maximumWidth > 0) widest = std::min(widest, style_.maximumWidth);
    // Rounded up because sizeHint converts it to int: 120.3 cut to 120 would be too narrow for the
    // text it was measured from.
    idealWidth_ = std::ceil(widest);
    return *idealWidth_;
}

// Widths are compared exactly, and a miss overwrites the cache slots in turn. Layout passes and
// painting tend to ask for the same few widths, which spares them shaping the text again.
TextBlock::Layout TextBlock::layoutFor(double width) const {
    for (const auto& cached : layouts_)
        if (cached && cached->width == width) return cached->layout;
    Layout layout = computeLayout(width);
    layouts_[nextLayout_] = CachedLayout{width, layout};
    nextLayout_ = (nextLayout_ + 1) % layouts_.size();
    return layout;
}

TextBlock::Layout TextBlock::computeLayout(double width) const { return layoutOf(text_, width); }

// The parameter hides the member of the same name, so that paintEvent can lay out previous_ as
// well. A call made directly here bypasses the cache, which holds layouts of the current text.
TextBlock::Layout TextBlock::layoutOf(const QString& text_, double width) const {
    if (style_.maximumWidth > 0) width = std::min(width, style_.maximumWidth);
    Layout layout;
    const QFont unscaled = Painting::font(style_);
    if (style_.lineLimit == 1) {
        const QString line = QString(text_).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const double natural = QFontMetricsF(unscaled).horizontalAdvance(line);
        if (natural > width && natural > 0) {
            // The ratio is a first guess, held at the minimum scale. Text 200 wide in 180 starts
            // at 0.9 and goes down by 0.01 while it is still too wide; in 150 with a minimum of
            // 0.8 it starts at 0.8 and is elided below.
            layout.scale = std::max(style_.minimumScale, width / natural);
            // Glyph advances do not scale exactly with the size: step down until it fits.
            while (layout.scale > style_.minimumScale &&
                   QFontMetricsF(Painting::font(style_, layout.scale)).horizontalAdvance(line) > width)
                layout.scale = std::max(style_.minimumScale, layout.scale - 0.01);
        }
        const QFontMetricsF metrics(Painting::font(style_, layout.scale));
        QString shown = line;
        // The small tolerance keeps a rounding difference from eliding text that fits.
        if (metrics.horizontalAdvance(line) > width + 0.01) {
            const Qt::TextElideMode mode =
                style_.truncation == TextStyle::Truncation::middle ? Qt::ElideMiddle : Qt::ElideRight;
            shown = metrics.elidedText(line, mode, width);
            layout.truncated = true;
        }
        layout.lines.push_back(shown);
        layout.starts.push_back(0);
        layout.lineHeight = metrics.lineSpacing();
        layout.ascent = metrics.ascent();
        // Empty text still has one empty line, so code that reads the first line or clamps to the
        // last one has something to index.
        layout.height = text_.isEmpty() ? 0 : layout.lineHeight;
        return layout;
    }
    // Wrapped to the line limit, the text shrinks step by step down to the
    // minimum scale before its last line is cut.
    layout = wrappedAt(text_, width, 1);
    // Each step wraps the whole text again, because a smaller font can move the breaks. The first
    // layout that isn't truncated wins; at the minimum scale the cut is accepted.
    while (layout.truncated && layout.scale > style_.minimumScale)
        layout = wrappedAt(text_, width, std::max(style_.minimumScale, layout.scale - 0.01));
    return layout;
}

TextBlock::Layout TextBlock::wrappedAt(const QString& text_, double width, double scale) const {
    Layout layout;
    layout.scale = scale;
    const QFont font = Painting::font(style_, scale);
    const QFontMetricsF metrics(font);
    layout.lineHeight = metrics.lineSpacing();
    layout.ascent = metrics.ascent();
    QString text = text_;
    // QTextLayout breaks at a line separator but not at a newline. Swapping one character for one
    // keeps the offsets valid in text_.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // Where each line of `laidOut` (the text with some of its spaces made
    // non-breaking) starts and how long it is; none when `mustFit` and a
    // line is wider than the block.
    const auto linesOf = [&](const QString& laidOut, bool mustFit) -> std::optional<std::vector<std::pair<int, int>>> {
        std::vector<std::pair<int, int>> ranges;
        QTextLayout shaper(laidOut, font);
        shaper.beginLayout();
        for (QTextLine line = shaper.createLine(); line.isValid(); line = shaper.createLine()) {
            // The shaper gets at least one unit of width, even when the block has none yet.
            line.setLineWidth(std::max(1.0, width));
            // A line comes out wider than its limit when it holds something that can't be broken.
            // In that case the strict attempt gives up, and the looser one below is used.
            if (mustFit && line.naturalTextWidth() > width + 0.5) {
                shaper.endLayout();
                return std::nullopt;
            }
            ranges.emplace_back(line.textStart(), line.textLength());
        }
        shaper.endLayout();
        return ranges;
    };
    // A list joined by middle dots breaks before a dot, never after one, and
    // between its items only, where each item fits on a line. The lines are
    // cut from the text itself. A count keeps its noun on its line.
    std::optional<std::vector<std::pair<int, int>>> ranges;
    if (LineBreaks::hasSeparator(text)) ranges = linesOf(LineBreaks::itemsKeptWhole(text), true);
    if (!ranges) ranges = linesOf(LineBreaks::countsKeepTheirNouns(LineBreaks::separatorsLeadLines(text)), false);
    // The ranges come from an altered copy but cut the original text, which works as long as
    // LineBreaks keeps the number of characters.
    for (const auto& [start, length] : *ranges) {
        const bool lastAllowed = style_.lineLimit > 0 && static_cast<int>(layout.lines.size()) == style_.lineLimit - 1;
        // The last allowed line takes in the whole remaining text before eliding, so it fills the
        // width instead of stopping at its own break. With a limit of 2 this is checked once one
        // line is stored; a limit of 0 means no limit.
        if (lastAllowed && start + length < text.size()) {
            QString rest = text.mid(start);
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            layout.lines.push_back(metrics.elidedText(rest, Qt::ElideRight, width));
            layout.starts.push_back(start);
            layout.truncated = true;
            break;
        }
        QString piece = text.mid(start, length);
        // Trailing blanks would shift right-aligned and centred lines. Chopping the end leaves the
        // line's start offset correct.
        while (!piece.isEmpty() && (piece.back() == QChar::LineSeparator || piece.back() == QLatin1Char(' ')))
            piece.chop(1);
        layout.lines.push_back(piece);
        layout.starts.push_back(start);
    }
    if (layout.lines.empty()) {
        layout.lines.push_back(QString());
        layout.starts.push_back(0);
    }
    const auto n = static_cast<double>(layout.lines.size());
    // An empty text keeps its place in a stack but takes no height.
    layout.height = text_.isEmpty() ? 0 : n * layout.lineHeight + (n - 1) * style_.lineSpacing;
    return layout;
}

double TextBlock::firstBaseline() const { return contentsMargins().top() + layoutFor(width()).ascent; }

QSize TextBlock::sizeHint() const {
    const double w = idealWidth();
    return {static_cast<int>(w), static_cast<int>(std::ceil(layoutFor(w).height))};
}

// A single line may be squeezed to no width, since it shrinks and elides, but keeps its height.
// Wrapped text sets no minimum; its height follows from heightForWidth.
QSize TextBlock::minimumSizeHint() const {
    if (style_.lineLimit == 1) return {0, static_cast<int>(std::ceil(layoutFor(idealWidth()).height))};
    return {0, 0};
}

int TextBlock::heightForWidth(int width) const {
    // A layout asks at the width it has, but the block is never made wider
    // than its maximum: it wraps there, so that is the width to measure.
    return static_cast<int>(std::ceil(layoutFor(std::min(width, maximumWidth())).height));
}

void TextBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(drawingOffset_);
    const Layout layout = layoutFor(width());
    // Lines kept to a measure stay at the leading edge of a wider place.
    const double place = style_.maximumWidth > 0 ? std::min<double>(width(), style_.maximumWidth) : width();
    painter.setFont(Painting::font(style_, layout.scale));
    painter.setPen(color_.value_or(Painting::ink(style_, environment_)));
    if (isChanging() && crossFading_) {
        // The old text fades out where it stood as the new one fades in.
        const double p = std::clamp(roll_->value(), 0.0, 1.0);
        // The old text may have been scaled differently, so it gets its own layout and font. At p
        // = 0.25 it is drawn at 0.75 opacity and the new text at 0.25.
        const Layout before = layoutOf(previous_, width());
        painter.setOpacity(1 - p);
        painter.setFont(Painting::font(style_, before.scale));
        paintLines(painter, before);
        painter.setOpacity(p);
        painter.setFont(Painting::font(style_, layout.scale));
        paintLines(painter, layout);
        return;
    }
    // A roll pairs up characters of one line, so wrapped or cut text appears at once in its new
    // form, even while the animation runs.
    if (isChanging() && style_.lineLimit == 1 && !layout.truncated) {
        paintRoll(painter, layout, place);
        return;
    }
    paintLines(painter, layout);
}

// The caller sets the font and pen beforehand; the metrics are read from the painter so that
// positions match the scale being drawn.
void TextBlock::paintLines(QPainter& painter, const Layout& layout) const {
    const QFontMetricsF metrics(painter.font());
    const auto [from, to] = selection();
    double y = layout.ascent;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const QString& line = layout.lines[i];
        const double x = lineX(metrics, line);
        const int start = layout.starts[i];
        // Clamping turns the text's selection into columns of this line. For a selection from 5 to
        // 12 and a line of 10 characters starting at 8, it gives 0 to 4; a line outside the
        // selection gets an empty range.
        const int first = std::clamp(from - start, 0, static_cast<int>(line.size()));
        const int last = std::clamp(to - start, 0, static_cast<int>(line.size()));
        if (last > first) {
            const double left = x + metrics.horizontalAdvance(line.left(first));
            const double right = x + metrics.horizontalAdvance(line.left(last));
            painter.fillRect(QRectF(left, y - layout.ascent, right - left, layout.lineHeight),
                             palette().color(QPalette::Highlight));
            // A line with a selection is drawn in three pieces, before, within and after it, and
            // the pen is put back for the last piece and the lines that follow.
            painter.drawText(QPointF(x, y), line.left(first));
            painter.setPen(palette().color(QPalette::HighlightedText));
            painter.drawText(QPointF(left, y), line.mid(first, last - first));
            painter.setPen(color_.value_or(Painting::ink(style_, environment_)));
            painter.drawText(QPointF(right, y), line.mid(last));
        } else {
            painter.drawText(QPointF(x, y), line);
        }
        y += layout.lineHeight + style_.lineSpacing;
    }
}

// paintLines and offsetAt share this, so a click lands on the character drawn there.
double TextBlock::lineX(const QFontMetricsF& metrics, const QString& line) const {
    const double place = style_.maximumWidth > 0 ? std::min<double>(width(), style_.maximumWidth) : width();
    const double lineWidth = metrics.horizontalAdvance(line);
    if (alignment_ & Qt::AlignRight) return place - lineWidth;
    if (alignment_ & Qt::AlignHCenter) return (place - lineWidth) / 2;
    return 0;
}

// Switching either way clears the selection. Click focus is what lets the block receive the copy
// and select-all keys.
void TextBlock::setSelectable(bool selectable) {
    selectable_ = selectable;
    anchor_ = cursor_ = 0;
    setCursor(selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    update();
}

// The anchor stays where the drag began and the cursor may lie before it, so the two are put in
// order here.
std::pair<int, int> TextBlock::selection() const {
    if (!selectable_) return {0, 0};
    return {std::min(anchor_, cursor_), std::max(anchor_, cursor_)};
}

QString TextBlock::selectedText() const {
    const auto [from, to] = selection();
    return text_.mid(from, to - from);
}

void TextBlock::selectAll() {
    if (!selectable_) return;
    anchor_ = 0;
    cursor_ = static_cast<int>(text_.size());
    update();
}

int TextBlock::offsetAt(QPointF point) const {
    const Layout layout = layoutFor(width());
    const QFontMetricsF metrics(Painting::font(style_, layout.scale));
    point -= drawingOffset_;
    // The gap under a line counts as part of that line. Points above the first line or below the
    // last are clamped to them.
    const double pitch = layout.lineHeight + style_.lineSpacing;
    const int index =
        std::clamp(static_cast<int>(std::floor(point.y() / pitch)), 0, static_cast<int>(layout.lines.size()) - 1);
    const QString& line = layout.lines[index];
    const double x = point.x() - lineX(metrics, line);
    int column = 0;
    while (column < line.size()) {
        // The offset changes at the middle of a character: for one from 10 to 18, x = 13 gives the
        // offset before it and x = 15 the one after.
        const double middle =
            (metrics.horizontalAdvance(line.left(column)) + metrics.horizontalAdvance(line.left(column + 1))) / 2;
        if (x < middle) break;
        ++column;
    }
    // The cut line ends in an ellipsis that stands for the rest of the text.
    const bool cut = layout.truncated && index + 1 == static_cast<int>(layout.lines.size());
    // Reaching the ellipsis selects to the end of text_, so copying yields the hidden rest as
    // well.
    if (cut && column >= line.size() - 1) return static_cast<int>(text_.size());
    return std::min(layout.starts[index] + column, static_cast<int>(text_.size()));
}

void TextBlock::copySelection() const {
    const QString selected = selectedText();
    // An empty selection leaves the clipboard as it was.
    if (!selected.isEmpty()) QGuiApplication::clipboard()->setText(selected);
}

void TextBlock::mousePressEvent(QMouseEvent* event) {
    if (!selectable_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A press puts both ends at the same offset, which clears the old selection; dragging then
    // moves the cursor end alone.
    anchor_ = cursor_ = offsetAt(event->position());
    update();
}

void TextBlock::mouseMoveEvent(QMouseEvent* event) {
    if (!selectable_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    cursor_ = offsetAt(event->position());
    update();
}

void TextBlock::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!selectable_ || event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    selectAll();
}

void TextBlock::keyPressEvent(QKeyEvent* event) {
    if (selectable_ && event->matches(QKeySequence::Copy)) return copySelection();
    if (selectable_ && event->matches(QKeySequence::SelectAll)) return selectAll();
    // Other keys go to the base class, which ignores them so that a parent widget can handle them.
    QWidget::keyPressEvent(event);
}

void TextBlock::contextMenuEvent(QContextMenuEvent* event) {
    if (!selectable_) return QWidget::contextMenuEvent(event);
    // popup returns at once, so the menu must outlive this call; it lives on the heap and deletes
    // itself when closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(QStringLiteral("Copy"), this, [this] { copySelection(); });
    copy->setEnabled(!selectedText().isEmpty());
    menu->addAction(QStringLiteral("Select All"), this, [this] { selectAll(); });
    menu->popup(event->globalPos());
}

// Draws the change one character place at a time: changed places move and fade, the rest stand
// still. The painter must already have the layout's font, with which the old text is measured and
// drawn too.
void TextBlock::paintRoll(QPainter& painter, const Layout& layout, double place) {
    const QFontMetricsF metrics(painter.font());
    const QString shown = layout.lines.front();
    const QString old = QString(previous_).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const double shownWidth = metrics.horizontalAdvance(shown);
    double x = 0;
    if (alignment_ & Qt::AlignRight)
        x = place - shownWidth;
    else if (alignment_ & Qt::AlignHCenter)
        x = (place - shownWidth) / 2;
    // The old text stands with its right edge on the new one's: places line
    // up from the right.
    const double oldX = x + shownWidth - metrics.horizontalAdvance(old);
    const double p = std::clamp(roll_->value(), 0.0, 1.0);
    const double y = layout.ascent;
    const double h = layout.lineHeight;
    // Characters move above and below the line as they roll, and the clip cuts them off at the
    // block's edges.
    painter.setClipRect(QRectF(0, 0, width(), std::max<double>(height(), h)));
    const std::u32string from = old.toStdU32String(), to = shown.toStdU32String();
    const std::vector<NumericRoll::Place> places = NumericRoll::places(from, to);
    const std::size_t n = places.size();
    const auto drawAt = [&](const std::u32string& line, std::size_t index, double left, double dy, double opacity) {
        painter.setOpacity(opacity);
        const double before = metrics.horizontalAdvance(QString::fromStdU32String(line.substr(0, index)));
        painter.drawText(QPointF(left + before, y + dy * h), QString::fromStdU32String(line.substr(index, 1)));
    };
    for (std::size_t k = 0; k < n; ++k) {
        // Both texts are aligned at the right. With three places and an old text of two
        // characters, place 0 has no old character and place 1 has its first, 1 + 2 - 3 = 0. The
        // unsigned index wraps around where a text has no character, so it may be used only behind
        // its flag.
        const bool hasFrom = k + from.size() >= n, hasTo = k + to.size() >= n;
        const std::size_t fromIndex = k + from.size() - n, toIndex = k + to.size() - n;
        if (!places[k].changes()) {
            // An unchanged place is drawn from the new text at full opacity, since fading two
            // copies over each other would make it flicker.
            if (hasTo) drawAt(to, toIndex, x, 0, 1);
            continue;
        }
        if (hasFrom) drawAt(from, fromIndex, oldX, NumericRoll::leavingOffset(p, rollReduced_, rollsDown_), 1 - p);
        if (hasTo) drawAt(to, toIndex, x, NumericRoll::enteringOffset(p, rollReduced_, rollsDown_), p);
    }
    // Restores full opacity, as the last place drawn may have left the painter partly transparent.
    painter.setOpacity(1);
}

} // namespace quillotte
