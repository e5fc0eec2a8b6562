/*
 * Two Qt layouts: one flows items of their own width into lines, the other sets items in equal
 * columns. Each uses a single routine for both measuring and placing, frames() in the first and
 * place() in the second, so the height promised for a width comes from the same arithmetic as the
 * final positions. Both keep their items in a list in the order added and own them until takeAt
 * hands one out.
 */
#include "DictationUI/Insights/CapsuleFlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillotte {

CapsuleFlowLayout::CapsuleFlowLayout(double spacing, double lineSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

CapsuleFlowLayout::~CapsuleFlowLayout() {
    // A QLayout leaves its items to the subclass, so they are deleted here; deleting a widget's
    // item doesn't delete the widget.
    for (QLayoutItem* item : items_) delete item;
}

std::vector<QRectF> CapsuleFlowLayout::frames(const std::vector<QSizeF>& sizes, double width, double spacing,
                                              double lineSpacing) {
    // An endless width becomes the largest double, so the comparisons below still work and no line
    // breaks.
    if (!std::isfinite(width)) width = std::numeric_limits<double>::max();
    std::vector<QRectF> out;
    double x = 0, y = 0, rowHeight = 0;
    for (const QSizeF& size : sizes) {
        // At width 100 and spacing 8, items 40 and 50 wide share a line, as 48 + 50 is 98; a
        // third, 30 wide, would start at 106 and wraps. The test for x > 0 keeps an item wider
        // than the line from wrapping off an empty one.
        if (x > 0 && x + size.width() > width) {
            y += rowHeight + lineSpacing;
            x = 0;
            rowHeight = 0;
        }
        // An item wider than the line is narrowed to it, so nothing reaches past the right edge.
        const double w = std::min(size.width(), width);
        out.emplace_back(x, y, w, size.height());
        x += w + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return out;
}

QSizeF CapsuleFlowLayout::sizeThatFits(const std::vector<QSizeF>& sizes, double width, double spacing,
                                       double lineSpacing) {
    const bool finite = std::isfinite(width);
    QRectF all(0, 0, 0, 0);
    for (const QRectF& frame : frames(sizes, width, spacing, lineSpacing)) all = all.united(frame);
    // With a finite width the answer is that width, even if the lines are shorter; otherwise it is
    // the natural width of the one line.
    return {finite ? width : all.width(), all.height()};
}

void CapsuleFlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* CapsuleFlowLayout::itemAt(int index) const {
    // Qt walks a layout by asking for rising indexes until it gets null, so an index out of range
    // has to be answered this way.
    return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

QLayoutItem* CapsuleFlowLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[std::size_t(index)];
    items_.erase(items_.begin() + index);
    // The caller owns the item from here on; once out of the list, the destructor no longer
    // deletes it.
    return item;
}

std::vector<QSizeF> CapsuleFlowLayout::sizes() const {
    std::vector<QSizeF> out;
    for (QLayoutItem* item : items_) out.emplace_back(item->sizeHint());
    return out;
}

QSize CapsuleFlowLayout::sizeHint() const {
    // The preferred size is that of all items on one line.
    return sizeThatFits(sizes(), std::numeric_limits<double>::infinity(), spacing_, lineSpacing_).toSize();
}

QSize CapsuleFlowLayout::minimumSize() const { return {0, heightForWidth(0)}; }

int CapsuleFlowLayout::heightForWidth(int width) const {
    // Rounded up, so a fraction of a pixel isn't cut from the last line; a width of 0 or less is
    // measured as 1.
    return int(std::ceil(sizeThatFits(sizes(), std::max(width, 1), spacing_, lineSpacing_).height()));
}

void CapsuleFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // The frames start at 0, 0 and match items_ by index, so they are only moved to the corner of
    // the given rectangle.
    const auto placed = frames(sizes(), rect.width(), spacing_, lineSpacing_);
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->setGeometry(placed[i].translated(rect.topLeft()).toRect());
}

AdaptiveGridLayout::AdaptiveGridLayout(double minimumWidth, double spacing, QWidget* parent)
    : QLayout(parent), minimumWidth_(minimumWidth), spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveGridLayout::~AdaptiveGridLayout() {
    for (QLayoutItem* item : items_) delete item;
}

int AdaptiveGridLayout::columnsFor(double width, double minimumWidth, double spacing) {
    // n columns need n widths and n - 1 gaps, hence the spacing added on both sides. With a
    // minimum of 200 and a spacing of 12, a width of 500 gives 512 / 212, so 2 columns. A width of
    // 100 gives 0, raised to 1, which also keeps place() from dividing by zero.
    return std::max(1, int(std::floor((width + spacing) / (minimumWidth + spacing))));
}

void AdaptiveGridLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[std::size_t(index)];
    items_.erase(items_.begin() + index);
    return item;
}

// The preferred size is a single column of the minimum width, with the height that column needs.
QSize AdaptiveGridLayout::sizeHint() const { return {int(minimumWidth_), heightForWidth(int(minimumWidth_))}; }
QSize AdaptiveGridLayout::minimumSize() const { return {0, 0}; }

// A dry run: place() adds up the heights but moves no item.
int AdaptiveGridLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

void AdaptiveGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

int AdaptiveGridLayout::place(const QRect& rect, bool apply) const {
    const int columns = columnsFor(rect.width(), minimumWidth_, spacing_);
    // The gaps come off first and the rest is shared equally: 500 wide with 2 columns and a
    // spacing of 12 gives cells of 244.
    const double cellWidth = (rect.width() - spacing_ * (columns - 1)) / columns;
    double y = 0;
    for (std::size_t start = 0; start < items_.size(); start += std::size_t(columns)) {
        const std::size_t end = std::min(items_.size(), start + std::size_t(columns));
        int rowHeight = 0;
        for (std::size_t i = start; i < end; ++i) {
            QLayoutItem* item = items_[i];
            // An item whose height depends on its width is asked at the real cell width, so
            // wrapped text gets the room it needs.
            const int h = item->hasHeightForWidth() ? item->heightForWidth(int(cellWidth)) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, h);
        }
        // Placing needs a second pass over the row, because the cells all get the height of the
        // tallest, known only after the first.
        if (apply)
            for (std::size_t i = start; i < end; ++i) {
                const double x = (cellWidth + spacing_) * double(i - start);
                items_[i]->setGeometry(QRect(rect.x() + int(x), rect.y() + int(y), int(cellWidth), rowHeight));
            }
        // The gap is added only when another row follows: three rows of 50 with a spacing of 12
        // come to 174, with nothing below the last.
        y += rowHeight + (end < items_.size() ? spacing_ : 0);
    }
    return int(std::ceil(y));
}

} // namespace quillotte
