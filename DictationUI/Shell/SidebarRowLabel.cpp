/*
 * Measures, breaks and paints one sidebar row, and turns pointer events into a hover fade and a
 * choice. titleLines() is the single place where the title is broken: the height given to the
 * layout, the stored line count and the painting all go through it, so they must pass it the same
 * title width. Hovering moves an animated value whose changes repaint the row, and hoverFill()
 * turns that value into the strength of the background. Font, colours and row height are worked
 * out from the stored environment whenever they are needed, so a new environment calls for both a
 * layout pass and a repaint.
 */
#include "DictationUI/Shell/SidebarRowLabel.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kinds/KindMarkPainter.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

// A kind's mark at its size of 17 points, centred in the icon frame.
void paintKindMark(QPainter& painter, const KindMarkKind& kind, const QRectF& frame, const QColor& tint,
                   const ViewEnvironment& environment) {
    constexpr double side = 17;
    const QRectF square(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    KindMarkPainter::Style style;
    style.ink = tint;
    style.background = Painting::resolve(ColorToken::windowBackground, environment);
    style.emphasized = KindMarkPainter::isEmphasized(environment.boldText, environment.increaseContrast);
    KindMarkPainter::paint(painter, kind, square, style);
}

} // namespace

SidebarRowLabel::SidebarRowLabel(std::string title, SidebarEntry::Icon icon, double rowHeight, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), icon_(std::move(icon)), rowHeight_(rowHeight),
      hoverShown_(new AnimatedValue(0, this)) {
    setAttribute(Qt::WA_Hover);
    // Each step of the fade repaints the row; the empty qOverload picks the update() without
    // arguments from QWidget's overloads.
    connect(hoverShown_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(QString::fromStdString(title_));
}

void SidebarRowLabel::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

void SidebarRowLabel::setHovered(bool hovered) {
    // A repeated call with the same state returns here, so it can't start the fade again.
    if (hovered == hovered_) return;
    hovered_ = hovered;
    if (environment_.reduceMotion)
        hoverShown_->set(hovered ? 1 : 0);
    else
        hoverShown_->animateTo(hovered ? 1 : 0, PillMotion::quickFade);
    update();
}

// Clamped so that the result can scale an alpha even if the animated value leaves 0 to 1. A row
// without hover highlights reports 0, although setHovered() still moves the value underneath.
double SidebarRowLabel::hoverFill() const { return hoverHighlights_ ? std::clamp(hoverShown_->value(), 0.0, 1.0) : 0; }

void SidebarRowLabel::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // The title font and the scaled row height depend on the environment, so the layout has to ask
    // for the height again.
    updateGeometry();
    update();
}

void SidebarRowLabel::setPadding(double horizontal, double vertical) {
    paddingX_ = horizontal;
    paddingY_ = vertical;
    // Padding enters the height as well as the label's rectangle, so a repaint alone would leave
    // the row at its old size.
    updateGeometry();
    update();
}

double SidebarRowLabel::scaledRowHeight() const { return rowHeight_ * environment_.dynamicTypeScale; }

QStringList SidebarRowLabel::titleLines(double titleWidth) const {
    const QFont font = Painting::font(EditorialStyles::sidebarSerif(environment_));
    const QString title = QString::fromStdString(title_);
    // Padding, icon and spacing can use up a very narrow row; the floor of 1 keeps the line width
    // positive.
    const double width = std::max(1.0, titleWidth);
    QTextLayout layout(title, font);
    QTextOption option;
    // Breaks fall between words where they can; a single word wider than the line is split inside.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line holds, so it has to be set before textLength()
        // is read and before the next line is created.
        line.setLineWidth(width);
        // The list holds the lines already taken: with a maximum of 2, this is true on the second
        // line, and the loop ends there.
        if (lines.size() == maximumTitleLines - 1) {
            // The last line shown takes the rest of the title, cut at its end.
            lines << QFontMetricsF(font).elidedText(title.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // Guarantees at least one line, so the height and the centring have something to count.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

int SidebarRowLabel::linesFor(double titleWidth) const { return int(titleLines(titleWidth).size()); }

int SidebarRowLabel::heightForWidth(int width) const {
    const QFontMetricsF metrics(Painting::font(EditorialStyles::sidebarSerif(environment_)));
    // At a width of 190 with the default padding this is 190 - 16 - 24 - 8 = 142. resizeEvent()
    // and paintEvent() reach the same width through labelRect(); a change to one has to be made in
    // all three, or the height no longer fits the lines drawn.
    const double titleWidth = width - 2 * paddingX_ - iconFrameWidth - iconSpacing;
    const double text = metrics.lineSpacing() * linesFor(titleWidth);
    // The row height is a minimum that taller text pushes up: a scaled height of 28 and two lines
    // of 20 give max(28, 40) + 8 = 48 with the default padding. Rounded up so that a fraction of a
    // point isn't cut off.
    return int(std::ceil(std::max(scaledRowHeight(), text) + 2 * paddingY_));
}

QSize SidebarRowLabel::sizeHint() const { return {190, heightForWidth(190)}; }

// A widget draws only inside its own rectangle, so the row's rectangle is the highlight's, the label 8 and 4 in.
QRectF SidebarRowLabel::highlightRect() const { return QRectF(rect()); }

QRectF SidebarRowLabel::labelRect() const {
    return highlightRect().adjusted(paddingX_, paddingY_, -paddingX_, -paddingY_);
}

void SidebarRowLabel::resizeEvent(QResizeEvent*) {
    lines_ = linesFor(labelRect().width() - iconFrameWidth - iconSpacing);
}

void SidebarRowLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool filled = selected_ || hoverFill() > 0;
    if (filled) {
        const QPainterPath path = RoundedShapes::continuous(highlightRect(), highlightRadius);
        QColor fill =
            Painting::resolve(selected_ ? ColorToken::selectionFill : ColorToken::quaternaryLabel, environment_);
        // Scales the colour's own alpha, so a half-finished fade shows the hover fill at half its
        // strength. A selected row skips this and keeps its full fill wherever the pointer is.
        if (!selected_) fill.setAlphaF(fill.alphaF() * hoverFill());
        painter.fillPath(path, fill);
    }
    const QColor iconTint = selected_ ? Painting::resolve(ColorToken::onInk, environment_)
                                      : Painting::resolve(ColorToken::brandGraphic, environment_);
    const QColor titleTint = selected_ ? iconTint : Painting::primary(environment_);
    const QRectF label = labelRect();
    const QRectF iconFrame(label.left(), label.center().y() - iconFrameHeight / 2, iconFrameWidth, iconFrameHeight);
    if (const std::string* name = icon_.symbolName()) {
        const QSizeF size = SymbolImage::sizeFor(symbolPointSize);
        const QRectF symbol(iconFrame.center().x() - size.width() / 2, iconFrame.center().y() - size.height() / 2,
                            size.width(), size.height());
        SymbolImage::paint(painter, symbol, *name, iconTint);
    } else if (const KindMarkKind* kind = icon_.kindMarkKind()) {
        paintKindMark(painter, *kind, iconFrame, iconTint, environment_);
    }
    const QFont font = Painting::font(EditorialStyles::sidebarSerif(environment_));
    painter.setFont(font);
    painter.setPen(titleTint);
    const double titleLeft = iconFrame.right() + iconSpacing;
    const QStringList lines = titleLines(label.right() - titleLeft);
    // Worked example for the first baseline: a label centre of 20 and two lines with spacing 20,
    // leading 2 and ascent 15 give 20 - 20 + 1 + 15 = 16; the second line follows at 36.
    const QFontMetricsF metrics(font);
    // The title's lines stand centred on the label, beside the icon.
    double baseline = label.center().y() - metrics.lineSpacing() * double(lines.size()) / 2 + metrics.leading() / 2 +
                      metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(QPointF(titleLeft, baseline), line);
        baseline += metrics.lineSpacing();
    }
}

// The choice is made on release and only if the pointer is still inside the row, so dragging off
// before letting go cancels it. An unset onChoose is skipped.
void SidebarRowLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onChoose) onChoose();
}

void SidebarRowLabel::enterEvent(QEnterEvent*) { setHovered(true); }
void SidebarRowLabel::leaveEvent(QEvent*) { setHovered(false); }

} // namespace quillotte
