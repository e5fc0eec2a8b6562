#pragma once

#include "DictationUI/Kit/Geometry.h"

#include <cstddef>

namespace quillotte {

// Where the heat map's parts go, without a display. Each week column's
// stack is aligned to the column's leading edge: the cells stand at the
// column's place, one pitch (cell + gap) after another, and the three-cell
// wide month label above starts there too and overflows to the trailing
// side. So the last column's cells end exactly at the width the row
// reports.
struct HeatmapGeometry {
    double cellSize = 12;
    double gap = 3;
    // The axis text size after the text-size scaling: 11 × the desktop's factor.
    double scaledAxisLabel = 11;

    static constexpr double rowPadding = 1;

    // max(min(scaled, cell + 3 × gap), 11).
    double axisFontSize() const;
    // The month row: the axis font size + 2.
    double axisRowHeight() const;
    double cornerRadius() const { return 0.22 * cellSize; }
    double pitch() const { return cellSize + gap; }
    // The weekday axis: max(cell, axis font) wide, with `gap` after it.
    double axisWidth() const;
    double axisLabelWidth() const;
    // Where column c begins, from the grid row's leading edge.
    double columnX(std::size_t column) const;
    // The cell of a row (0 = the first weekday) in column c.
    RectF cell(std::size_t column, std::size_t row) const;
    // The month label's frame of column c: three cells wide.
    RectF monthLabel(std::size_t column) const;
    // The frame of the weekday symbol of a row.
    RectF weekdaySymbol(std::size_t row) const;
    // The width and height the grid row reports for n columns.
    double rowWidth(std::size_t columns) const;
    double rowHeight() const;
};

} // namespace quillotte
