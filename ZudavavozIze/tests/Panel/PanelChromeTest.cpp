/*
 * Checks the panel's outline geometry as pure numbers first, then the view that draws it. The
 * shape tests scale a body about its arrow's tip and probe the resulting path with points just
 * inside and outside its edge. Bodies are given with y up, while the path is in view coordinates
 * with y down, so a body 100 tall in a 110 view spans y 10 to 110. The backdrop test then runs one
 * view through a sequence of changes, each step relying on the state left by the one before.
 */
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/Panel/PanelBackdropView.h"
#include "ZudavavozIze/Panel/PanelShape.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace quillotte {
namespace {

using testing::ensureApplication;

TEST(PanelShape, TheBodyGrowsOutOfTheArrowsTip) {
    const RectF body{0, 0, 400, 300};
    EXPECT_EQ(PanelShape::grown(body, 100, 1), (PanelShape::Growth{body, 100}));
    EXPECT_EQ(PanelShape::grown(body, 100, 1.5), (PanelShape::Growth{body, 100}));
    // Width 400 * 0.94 = 376 and the arrow offset 100 * 0.94 = 94, so x must move to 6 for the tip
    // to stay at 100.
    const PanelShape::Growth g = PanelShape::grown(body, 100, 0.94);
    EXPECT_DOUBLE_EQ(g.body.width, 376);
    EXPECT_DOUBLE_EQ(g.body.height, 282);
    EXPECT_DOUBLE_EQ(g.body.x + g.arrowX, 100) << "the tip keeps its place";
    EXPECT_DOUBLE_EQ(g.body.bottom(), 300) << "the top edge keeps its height";
    // Growth is clamped to 0..1: -2 collapses the body to the tip's point, as 1.5 above gave the
    // full body.
    const PanelShape::Growth none = PanelShape::grown(body, 100, -2);
    EXPECT_EQ(none.body, (RectF{100, 300, 0, 0}));
    EXPECT_EQ(PanelShape::cornerRadiusFor(none.body), 0);
    // The radius is capped at half the shorter side, here 20 / 2.
    EXPECT_EQ(PanelShape::cornerRadiusFor({0, 0, 20, 100}), 10);
    EXPECT_EQ(PanelShape::cornerRadiusFor(body), 13);
}

TEST(PanelShape, TheOutlineHasItsArrowOnTheTopEdge) {
    // A view 110 tall: the body is 100, the arrow's tip at the very top.
    const QPainterPath path = PanelShape::outline({{0, 0, 200, 100}, 60}, 110);
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 200, 110));
    EXPECT_TRUE(path.contains(QPointF(60, 2)));
    // Level with the arrow but beside it, above the body's top at y 10.
    EXPECT_FALSE(path.contains(QPointF(20, 2)));
    EXPECT_TRUE(path.contains(QPointF(100, 60)));
    EXPECT_FALSE(path.contains(QPointF(1, 109))) << "rounded corner";
}

// The corners are quarter circles of radius 13: at 45 degrees the outline is
// 13 points from the corner's centre, neither flatter nor fuller.
TEST(PanelShape, TheCornersAreQuarterCircles) {
    const QPainterPath path = PanelShape::outline({{0, 0, 200, 100}, 100}, 110);
    const double r = 13, d = std::sqrt(0.5);
    // The centres on screen: the body spans y 10 (top) to 110 (bottom).
    struct Corner {
        const char* name;
        QPointF centre;
        QPointF outward;
    };
    const Corner corners[] = {
        {"topLeft", {r, 10 + r}, {-d, -d}},
        {"topRight", {200 - r, 10 + r}, {d, -d}},
        {"bottomRight", {200 - r, 110 - r}, {d, d}},
        {"bottomLeft", {r, 110 - r}, {-d, d}},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(path.contains(c.centre + c.outward * (r - 0.3)));
        EXPECT_FALSE(path.contains(c.centre + c.outward * (r + 0.3)));
    }
}

TEST(PanelBackdrop, TheMaskIsMadeAgainOnlyWhenTheOutlineOrSizeChanges) {
    // Qt widgets need a QApplication before they are constructed.
    ensureApplication();
    PanelBackdropView backdrop;
    backdrop.setArrowX(60);
    backdrop.resize(200, 110);
    backdrop.layoutChrome();
    // Later counts are compared with this one, so builds during setup don't matter.
    const int builds = backdrop.maskBuildsForTesting();
    EXPECT_TRUE(backdrop.hasMaskForTesting());
    backdrop.layoutChrome();
    backdrop.setGrowth(1);
    EXPECT_EQ(backdrop.maskBuildsForTesting(), builds);
    // No layoutChrome call follows, so setGrowth itself has to rebuild the mask.
    backdrop.setGrowth(0.94);
    EXPECT_EQ(backdrop.maskBuildsForTesting(), builds + 1);
    EXPECT_EQ(backdrop.fill().fillAlpha(), 0.85);
    backdrop.setOpaqueFill(true);
    EXPECT_EQ(backdrop.fill().fillAlpha(), 1.0);
    EXPECT_TRUE(backdrop.fill().testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(backdrop.border().testAttribute(Qt::WA_TransparentForMouseEvents));
    // A view lower than the arrow has a body of no height.
    backdrop.setGrowth(1);
    backdrop.resize(200, 6);
    backdrop.layoutChrome();
    // Stops the test here if there is no path, since the next line dereferences it.
    ASSERT_TRUE(backdrop.fill().path());
    EXPECT_LE(backdrop.fill().path()->boundingRect().height(), 10.0 + 1e-9);
}

} // namespace
} // namespace quillotte
