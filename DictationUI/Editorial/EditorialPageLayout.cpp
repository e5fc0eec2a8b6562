/*
 * Computes the column's rectangle, the content inside its margins and the scroll height from plain
 * numbers, keeping no state between calls.
 */
#include "DictationUI/Editorial/EditorialPageLayout.h"

#include <algorithm>

namespace quillotte {

double EditorialPageLayout::contentWidth(double visibleWidth) const {
    return std::max(0.0, std::min(maximumWidth, visibleWidth) - 2 * sideMargin);
}

EditorialPageLayout::Placement EditorialPageLayout::place(double visibleWidth, double visibleHeight,
                                                          double contentHeight) const {
    const double columnWidth = std::max(0.0, std::min(maximumWidth, visibleWidth));
    double x = 0;
    // With a maximum of 1080 in a view 1280 wide, centre gives x 100 and trailing gives 200.
    if (alignment == Alignment::centre) x = (visibleWidth - columnWidth) / 2;
    else if (alignment == Alignment::trailing) x = visibleWidth - columnWidth;
    x = std::max(0.0, x);
    const double columnHeight = topMargin + contentHeight + bottomMargin;
    double y = 0;
    double document = columnHeight;
    // With 800 visible and a column 600 high, y is 100 and the document grows to 800, so nothing
    // scrolls.
    if (centresWhenShort && visibleHeight > 0 && columnHeight < visibleHeight) {
        y = (visibleHeight - columnHeight) / 2;
        document = visibleHeight;
    }
    Placement p;
    p.column = {x, y, columnWidth, columnHeight};
    p.content = {x + sideMargin, y + topMargin, contentWidth(visibleWidth), contentHeight};
    p.documentHeight = document;
    return p;
}

} // namespace quillotte
