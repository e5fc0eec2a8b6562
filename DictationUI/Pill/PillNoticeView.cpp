/*
 * Draws two small panels in the pill's surface style: a notice card with symbol, text and undo
 * button, and a badge with the list glyph. setNotice keeps the whole notice, and the row is laid
 * out from that copy, again on each resize, so the label can be cut and refilled without loss. The
 * card's size hint, layout and painting work out the symbol's place from the same constants and
 * must stay in step, or symbol and text would overlap. Both widgets paint background, content and
 * overlay in that order.
 */
#include "DictationUI/Pill/PillNoticeView.h"

#include "DictationCore/Text/Cues/DictationCues.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationUI/Kit/ContainerAccessible.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Pill/PillMetrics.h"
#include "DictationUI/Pill/PillSurfacePainter.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {
constexpr double symbolPointSize = 13;
QFont noticeFont() { return Fonts::systemFont(13); }

// The text as the card shows it at `width`: whole when it takes at most two
// lines, else its first line and as much of the rest as fits the second,
// ending in an ellipsis. The label then never holds more than it shows.
QString twoLines(const QString& text, double width) {
    // Without a width there is nothing to break lines at, so the text stays whole until a later
    // layoutRow.
    if (width <= 0) return text;
    const QFont font = noticeFont();
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<std::pair<int, int>> lines;
    layout.beginLayout();
    // createLine returns an invalid line once the text is used up. A line must get its width
    // before the next is created, since that width decides where the next one starts.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (lines.size() <= 2) return text;
    const QString first = text.mid(lines[0].first, lines[0].second).trimmed();
    // Takes everything from the second line on, not that line alone, because elidedText adds an
    // ellipsis only to text too wide for the width. With lines starting at 0, 30 and 58, it gets
    // all from 30 to the end.
    const QString rest = text.mid(lines[1].first).trimmed();
    return first + QLatin1Char('\n') + QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
}
} // namespace

PillNoticeView::PillNoticeView(QWidget* parent)
    : QWidget(parent), text_(new QLabel(this)), undo_(new QPushButton(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    markContainer(*this);
    // Notice texts are shown verbatim, never as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setFont(noticeFont());
    text_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    undo_->setFlat(true);
    undo_->setFocusPolicy(Qt::NoFocus);
    undo_->setFont(Fonts::systemFont(12, QFont::DemiBold));
    undo_->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: transparent; border: none; padding: 0px 4px; }"));
    undo_->hide();
    connect(undo_, &QPushButton::clicked, this, [this] {
        // Looks at notice_ when clicked, so the button runs the undo of the current notice without
        // being connected again.
        if (notice_.undo) notice_.undo();
    });
}

std::string PillNoticeView::symbolFor(const PillNotice& notice) {
    if (notice.symbol) return *notice.symbol;
    return notice.wasSaved ? "character.book.closed" : "exclamationmark.triangle";
}

void PillNoticeView::setNotice(const PillNotice& notice) {
    notice_ = notice;
    symbol_ = symbolFor(notice);
    text_->setText(QString::fromStdString(notice.text));
    // Title and action are both needed: with one missing the button would be blank or do nothing,
    // so it is hidden and takes no room in the row.
    const bool hasUndo = notice.undoTitle && notice.undo;
    undo_->setText(hasUndo ? QString::fromStdString(*notice.undoTitle) : QString());
    undo_->setVisible(hasUndo);
    // The card only holds its text and button: it has no name of its own, so
    // the text is read once, and whole even where the card cuts it.
    text_->setAccessibleName(QString::fromStdString(notice.text));
    updateGeometry();
    // Called directly because a new notice of the same size brings no resize event. It also
    // replaces the full text set above with the one cut to the card.
    layoutRow();
    update();
}

void PillNoticeView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // No new layout is needed: only paintEvent reads the environment, not the row's geometry.
    update();
}

QSize PillNoticeView::sizeHint() const {
    const QFontMetricsF metrics(noticeFont());
    const double symbolWidth = SymbolImage::sizeFor(symbolPointSize).width();
    // isVisibleTo asks whether the button would show once the card does. isVisible is false while
    // the card is hidden, and the hint would then leave out the button.
    const double undoWidth = undo_->isVisibleTo(const_cast<PillNoticeView*>(this)) ? undo_->sizeHint().width() + 8 : 0;
    const double fixed = 2 * horizontalPadding + symbolWidth + 8 + undoWidth;
    const QString text = QString::fromStdString(notice_.text);
    // The extra point keeps rounding from wrapping a text that just fits on one line. The cap
    // holds the card to 320 points, with symbol and button counted in.
    const double textWidth = std::min(metrics.horizontalAdvance(text) + 1, maximumWidth - fixed);
    // At most two lines of text.
    const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, textWidth, 1000), Qt::TextWordWrap | Qt::AlignLeft, text);
    const double lines = std::min(2.0, std::max(1.0, std::round(wrapped.height() / metrics.lineSpacing())));
    // With a line spacing of 16, two lines need 2 * 16 + 8 = 40 points, so the minimum of 44 wins;
    // above a spacing of 18, two lines decide the height.
    const double height = std::max(minimumHeight, lines * metrics.lineSpacing() + 8);
    return {static_cast<int>(std::ceil(fixed + textWidth)), static_cast<int>(std::ceil(height))};
}

void PillNoticeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRow();
}

void PillNoticeView::layoutRow() {
    const QFontMetricsF metrics(noticeFont());
    const double symbolWidth = SymbolImage::sizeFor(symbolPointSize).width();
    double right = width() - horizontalPadding;
    if (undo_->isVisibleTo(this)) {
        const QSize b = undo_->sizeHint();
        undo_->setGeometry(static_cast<int>(right - b.width()), (height() - b.height()) / 2, b.width(), b.height());
        right -= b.width() + 8;
    }
    const double left = horizontalPadding + symbolWidth + 8;
    const double lineHeight = metrics.lineSpacing();
    const double textHeight = std::min(2 * lineHeight, height() - 4.0);
    const int textWidth = static_cast<int>(std::max(0.0, right - left));
    // Starts from notice_.text and not from the label, which may hold a cut text: this way a wider
    // card gets its words back.
    text_->setText(twoLines(QString::fromStdString(notice_.text), textWidth));
    text_->setGeometry(static_cast<int>(left), static_cast<int>((height() - textHeight) / 2), textWidth,
                       static_cast<int>(std::ceil(textHeight)));
}

void PillNoticeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF rect(QPointF(0, 0), QSizeF(size()));
    const PillSurfaceStyle style =
        PillSurfaceStyle::make(PillAppearance::liquidGlass, "pill.notice", false, environment_.reduceTransparency,
                               environment_.increaseContrast, environment_.displayScale);
    PillSurfacePainter::paintBackground(painter, rect, style);
    const QSizeF s = SymbolImage::sizeFor(symbolPointSize);
    SymbolImage::paint(painter, QRectF(horizontalPadding, (height() - s.height()) / 2, s.width(), s.height()), symbol_,
                       PillSurfacePainter::primaryInk());
    PillSurfacePainter::paintOverlay(painter, rect, style);
}

PillListMarker::PillListMarker(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("A list is open"));
}

QString PillListMarker::glyph() {
    return QString::fromStdString(trimmingWhiteSpaceAndNewlines(DictationCues::bullet));
}

void PillListMarker::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize PillListMarker::sizeHint() const {
    const QFontMetricsF metrics(Fonts::systemFont(10, QFont::DemiBold));
    // The glyph gets 4 points on each side, and the badge stays at least 16 by 16 however narrow
    // the glyph is.
    return {static_cast<int>(std::max(16.0, std::ceil(metrics.horizontalAdvance(glyph()) + 8))),
            static_cast<int>(std::max(16.0, std::ceil(metrics.height())))};
}

void PillListMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF rect(QPointF(0, 0), QSizeF(size()));
    const PillSurfaceStyle style =
        PillSurfaceStyle::make(PillAppearance::liquidGlass, "pill.list", false, environment_.reduceTransparency,
                               environment_.increaseContrast, environment_.displayScale);
    PillSurfacePainter::paintBackground(painter, rect, style);
    painter.setFont(Fonts::systemFont(10, QFont::DemiBold));
    painter.setPen(PillSurfacePainter::primaryInk());
    painter.drawText(rect, Qt::AlignCenter, glyph());
    PillSurfacePainter::paintOverlay(painter, rect, style);
}

} // namespace quillotte
