#include "ZudavavozIze/Panel/PanelPlacement.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using namespace PanelPlacement;

// An icon 24 by 22 whose bottom edge is at y 876 (y up), centred at midX.
RectF icon(double midX, double minY = 876) { return {midX - 12, minY, 24, 22}; }

struct Row {
    const char* name;
    std::optional<RectF> anchor;
    std::optional<RectF> visibleFrame;
    RectF body;
    double arrowX;
};

TEST(PanelPlacement, TheWorkedExamples) {
    const SizeF content{1080, 680};
    // clang-format off
    const Row rows[] = {
        {"anchorAtFiveHundred",    icon(500),       RectF{0, 0, 1440, 900}, {8,   132, 1080, 732}, 492},
        {"anchorNearTheRight",     icon(1400),      RectF{0, 0, 1440, 900}, {352, 132, 1080, 732}, 1048},
        {"arrowKeptFromTheEnd",    icon(1435),      RectF{0, 0, 1440, 900}, {352, 132, 1080, 732}, 1057},
        {"noAnchor",               std::nullopt,    RectF{0, 0, 1440, 900}, {352, 156, 1080, 732}, 1057},
        {"narrowFrame",            icon(450),       RectF{0, 0, 900, 900},  {8,   132, 960,  732}, 442},
        {"shortFrame",             icon(500, 476),  RectF{0, 0, 1440, 500}, {8,   8,   1080, 612}, 492},
        {"noScreenUsesTheDefault", icon(500),       std::nullopt,           {8,   132, 1080, 732}, 492},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Layout layout = computeLayout({content, 52, row.anchor, row.visibleFrame});
        EXPECT_EQ(layout.body, row.body);
        EXPECT_EQ(layout.arrowX, row.arrowX);
        EXPECT_FALSE(layout.arrowOnBottom);
    }
}

TEST(PanelPlacement, RoundingAndTheArrowFraction) {
    EXPECT_EQ(rounded(351.5), 352);
    EXPECT_EQ(rounded(-2.5), -3);
    // An anchor that puts the candidate x at -0.5: clamped to 8 first.
    const Layout clamped = computeLayout({{1080, 680}, 52, RectF{527.5 - 12, 876, 24, 22}, RectF{0, 0, 1440, 900}});
    EXPECT_EQ(clamped.body.x, 8);
    // An odd width puts the centred x on a half: 259.5 becomes 260.
    const Layout half = computeLayout({{1081, 680}, 52, RectF{800 - 12, 876, 24, 22}, RectF{0, 0, 1440, 900}});
    EXPECT_EQ(half.body.x, 260);
    EXPECT_EQ(half.arrowX, 540);
    EXPECT_EQ(arrowUnitX(Layout{{0, 0, 0, 10}, 5}), 0.5);
    EXPECT_NEAR(arrowUnitX(Layout{{0, 0, 1080, 10}, 1057}), 0.978703, 1e-6);
}

TEST(PanelPlacement, TheScreenOfTheAnchor) {
    const std::vector<Screen> screens{{{0, 0, 1440, 900}, {0, 0, 1440, 870}}, {{1440, 0, 1920, 1080}, {1440, 0, 1920, 1050}}};
    EXPECT_EQ(screenForAnchor(RectF{2000, 1050, 24, 22}, screens), screens[1]);
    EXPECT_EQ(screenForAnchor(RectF{9000, 9000, 24, 22}, screens), screens[0]) << "off every screen: the main one";
    EXPECT_EQ(screenForAnchor(std::nullopt, screens), screens[0]);
    EXPECT_EQ(screenForAnchor(std::nullopt, {}), std::nullopt);
}

// A tray at the bottom of the screen: the panel stands on the icon instead
// of hanging from it, mirrored, with the arrow on its bottom edge.
TEST(PanelPlacement, ATrayAtTheBottomOpensThePanelUpwards) {
    const Layout top = computeLayoutForAnyEdge({{1080, 680}, 52, icon(1400), RectF{0, 0, 1440, 900}});
    EXPECT_FALSE(top.arrowOnBottom);
    EXPECT_EQ(top, computeLayout({{1080, 680}, 52, icon(1400), RectF{0, 0, 1440, 900}}));
    const Layout bottom = computeLayoutForAnyEdge({{1080, 680}, 52, RectF{1388, 2, 24, 22}, RectF{0, 0, 1440, 900}});
    EXPECT_TRUE(bottom.arrowOnBottom);
    EXPECT_EQ(bottom.body, (RectF{352, 36, 1080, 732})) << "12 points over the icon's top edge at 24";
    EXPECT_EQ(bottom.arrowX, 1048);
    EXPECT_EQ(flipUp(RectF{10, 20, 30, 40}, 800), (RectF{10, 740, 30, 40}));
    EXPECT_EQ(flipUp(flipUp(RectF{10, 20, 30, 40}, 800), 800), (RectF{10, 20, 30, 40}));
}

} // namespace
} // namespace quillotte
