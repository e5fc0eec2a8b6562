#pragma once

#include "DictationUI/Kit/Geometry.h"

namespace quillotte {

// Where the column of an editorial page goes, decided without a display:
// the column is at most `maximumWidth` wide (its 20-point side margins
// included) and sits at the leading edge, the centre or the trailing edge
// of a wider window; its content has `topMargin` above it and 36 points
// below. A page that centres when short stands in the middle of its visible
// area while it is shorter than that area, and scrolls from its top once it
// is taller; before the visible height is known (0) it sits at the top.
struct EditorialPageLayout {
    enum class Alignment { leading, centre, trailing };

    static constexpr double sideMargin = 20;
    static constexpr double bottomMargin = 36;

    double spacing = 24;
    double maximumWidth = 1080;
    double topMargin = 8;
    Alignment alignment = Alignment::leading;
    bool centresWhenShort = false;

    struct Placement {
        // The column, margins included, in the scrolled document.
        RectF column;
        // The content inside the margins.
        RectF content;
        double documentHeight = 0;
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    // A page of the main window: a centred column 20 points below the top.
    static EditorialPageLayout mainWindowPage() {
        EditorialPageLayout layout;
        layout.topMargin = 20;
        layout.alignment = Alignment::centre;
        return layout;
    }

    // `contentHeight`: what the content needs at the column's inner width.
    Placement place(double visibleWidth, double visibleHeight, double contentHeight) const;
    // The content's width at a visible width.
    double contentWidth(double visibleWidth) const;
};

} // namespace quillotte
