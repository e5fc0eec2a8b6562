/*
 * Works out the heat map's frames from cell size, gap and text size, each step building on the
 * last: the font size gives the axis width and header height, these give the first cell's origin,
 * and columns and rows then step by one pitch.
 */
#include "DictationUI/Heatmap/HeatmapGeometry.h"

#include <algorithm>

namespace quillotte {

double HeatmapGeometry::axisFontSize() const { return std::max(std::min(scaledAxisLabel, cellSize + 3 * gap), 11.0); }

double HeatmapGeometry::axisRowHeight() const { return axisFontSize() + 2; }

double HeatmapGeometry::axisLabelWidth() const { return std::max(cellSize, axisFontSize()); }

double HeatmapGeometry::axisWidth() const { return axisLabelWidth() + gap; }

// With the defaults (cell 12, gap 3, text 11) the axis is 12 + 3 = 15 wide, so column 0 begins at
// 18 and column 1 at 33.
double HeatmapGeometry::columnX(std::size_t column) const {
    return axisWidth() + gap + static_cast<double>(column) * pitch();
}

RectF HeatmapGeometry::cell(std::size_t column, std::size_t row) const {
    // At the column's place, not one cell further on: there the latest week would stand wholly past the width
    // the row reports, out of the scroller's reach.
    const double y = rowPadding + axisRowHeight() + gap + static_cast<double>(row) * pitch();
    return {columnX(column), y, cellSize, cellSize};
}

RectF HeatmapGeometry::monthLabel(std::size_t column) const {
    return {columnX(column), rowPadding, 3 * cellSize, axisRowHeight()};
}

RectF HeatmapGeometry::weekdaySymbol(std::size_t row) const {
    const double y = rowPadding + axisRowHeight() + gap + static_cast<double>(row) * pitch();
    return {0, y, axisLabelWidth(), cellSize};
}

double HeatmapGeometry::rowWidth(std::size_t columns) const {
    // Without this case, columns - 1 would wrap round to a huge unsigned value. Two default
    // columns give 15 + 3 + 24 + 3 = 45, where column 1 ends (33 + 12).
    if (columns == 0) return axisWidth();
    return axisWidth() + gap + static_cast<double>(columns) * cellSize + static_cast<double>(columns - 1) * gap;
}

double HeatmapGeometry::rowHeight() const {
    return rowPadding + axisRowHeight() + gap + 7 * cellSize + 6 * gap + rowPadding;
}

} // namespace quillotte
