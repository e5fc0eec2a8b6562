/*
 * Checks how path strings on a 24-unit grid become Qt painter paths, and how the marks built from
 * them come out. Single strings go through the parser and are compared as short text elements,
 * with curves reduced to their end points; a separate test samples points along arcs to check
 * their actual shape. Lists of strings, the fit of the grid into a rectangle and the finished
 * marks follow. A string that breaks the grammar yields no path at all, never the part read before
 * the error.
 */
#include "DictationUI/Kinds/KindMarkGrid.h"
#include "DictationUI/Kinds/KindMarkShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace quillotte {
namespace {

// Qt starts a new subpath at the old start after a close, and drops a line
// of no length.
// One element of a parsed path, written compactly: "M x y", "L x y", "C x y"
// (the curve's end point; its control points follow as data elements).
std::vector<std::string> elements(const QPainterPath& path) {
    std::vector<std::string> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        auto point = [](double x, double y) {
            // Arc arithmetic leaves residues such as -1e-16, which would print as "-0". Those
            // become plain 0 and the rest is rounded to three decimals, so the expected strings
            // can be exact.
            const auto clean = [](double v) { return std::abs(v) < 1e-9 ? 0.0 : std::round(v * 1000) / 1000; };
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%g %g", clean(x), clean(y));
            return std::string(buffer);
        };
        if (e.isMoveTo()) out.push_back("M " + point(e.x, e.y));
        if (e.isLineTo()) out.push_back("L " + point(e.x, e.y));
        if (e.isCurveTo()) {
            // Qt stores a cubic curve as three elements: this one is the first control point, and
            // the end point lies two further on. Skipping both keeps them from being read as
            // elements of their own.
            const QPainterPath::Element end = path.elementAt(i + 2);
            out.push_back("C " + point(end.x, end.y));
            i += 2;
        }
    }
    return out;
}

struct Row {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* data;
    std::vector<std::string> expected; // empty: the string fails
};

// clang-format off
const Row kRows[] = {
    {"moveThenVertical",          "M 12 6 V 14",            {"M 12 6", "L 12 14"}},
    {"repeatedMoveIsLine",        "M 1 2 3 4",              {"M 1 2", "L 3 4"}},
    {"repeatedRelativeMove",      "m 1 2 3 4",              {"M 1 2", "L 4 6"}},
    {"twoLines",                  "M 0 0 L 1 2 3 4",        {"M 0 0", "L 1 2", "L 3 4"}},
    {"incompletePair",            "M 0 0 L 1 2 3",          {}},
    {"signSplitsNumbers",         "M 10-5",                 {"M 10 -5"}},
    {"signAfterLetter",           "M12-6",                  {"M 12 -6"}},
    {"twoFullStops",              "M 0.5.5 1",              {}},
    {"noExponent",                "M 1e2 3",                {}},
    {"leadingAndTrailingStops",   "M 5. .5",                {"M 5 0.5"}},
    {"plusAndZeros",              "M +.5 007",              {"M 0.5 7"}},
    {"loneSign",                  "M - 1",                  {}},
    {"spaceAfterSign",            "M - 1 2",                {}},
    {"nonAsciiDigit",             "M \u0663 1",             {}},
    {"commasTabsAndLineFeeds",    ",\tM 1,2\nL 3 4 ,",      {"M 1 2", "L 3 4"}},
    {"carriageReturnIsNoSeparator","M 1 2\rL 3 4",          {}},
    {"crlfIsOneCharacter",        "M 1 2\r\nL 3 4",         {}},
    {"numberAfterClose",          "M 0 0 H 4 Z 1 1",        {}},
    {"moveAfterClose",            "M 0 0 H 4 Z M 1 1",      {"M 0 0", "L 4 0", "L 0 0", "M 1 1"}},
    {"closeReturnsToStart",       "M 2 2 H 6 Z l 1 0",      {"M 2 2", "L 6 2", "L 2 2", "M 2 2", "L 3 2"}},
    {"relativeHorizontal",        "M 1 1 h 2 v 3",          {"M 1 1", "L 3 1", "L 3 4"}},
    {"relativeCurve",             "M 1 1 c 1 0 2 1 2 2",    {"M 1 1", "C 3 3"}},
    {"numberBeforeCommand",       "1 2",                    {}},
    {"unknownCommand",            "M 0 0 Q 1 1 2 2",        {}},
    {"otherScriptLetter",         "M 0 0 \u03bb 1 1",       {}},
    {"empty",                     "",                       {}},
    {"separatorsOnly",            " ,\t\n",                 {}},
    {"arcWithZeroRadius",         "M 0 0 A 0 5 0 0 1 4 0",  {"M 0 0", "L 4 0"}},
    {"arcEndingAtStart",          "M 3 3 A 5 5 0 0 1 3 3 L 4 3", {"M 3 3", "L 4 3"}}, // the empty line adds nothing
    {"halfTurnIsTwoPieces",       "M 0 0 A 2 2 0 0 1 4 0",  {"M 0 0", "C 2 -2", "C 4 0"}},
    {"smallRadiiAreScaledUp",     "M 0 0 A 1 1 0 0 1 4 0",  {"M 0 0", "C 2 -2", "C 4 0"}},
    {"quarterTurnIsOnePiece",     "M 0 0 A 2 2 0 0 1 2 2",  {"M 0 0", "C 2 2"}},
    {"threeQuarterTurn",          "M 0 0 A 2 2 0 1 1 2 2",  {"M 0 0", "C 2 -2", "C 4 0", "C 2 2"}},
    {"minusZeroFlagIsClear",      "M 0 0 A 2 2 0 -0 -0 2 2",{"M 0 0", "C 2 2"}},
};
// clang-format on

class Parsing : public ::testing::TestWithParam<Row> {};

// An empty list stands for failure, so a row cannot ask for a successful but empty path. The arc
// rows show the splitting into quarter turns: from 0,0 to 4,0 with radius 2 there are two curves,
// meeting at 2,-2. Radius 1 cannot span that distance of 4, so it is scaled up to 2 and gives the
// same result.
TEST_P(Parsing, Elements) {
    const Row& row = GetParam();
    const auto path = KindMarkGrid::parse(row.data);
    if (row.expected.empty()) {
        EXPECT_FALSE(path.has_value());
    } else {
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(elements(*path), row.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(KindMarkGrid, Parsing, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KindMarkGrid, ArcPiecesLieOnTheCircle) {
    // Two half turns between 5.2,6.2 and 5.2,10 make a full circle: the centre is midway at
    // 5.2,8.1 and the radius is half of 3.8.
    const auto path = KindMarkGrid::parse("M 5.2 6.2 A 1.9 1.9 0 1 1 5.2 10 A 1.9 1.9 0 1 1 5.2 6.2 Z");
    ASSERT_TRUE(path);
    for (double t = 0; t <= 1; t += 0.05) {
        const QPointF p = path->pointAtPercent(t);
        // Cubic curves only approximate a circle, hence the tolerance. This is where wrong control
        // points would show, as the table compares end points alone.
        EXPECT_NEAR(std::hypot(p.x() - 5.2, p.y() - 8.1), 1.9, 0.01) << t;
    }
}

TEST(KindMarkGrid, GeometryKeepsSubpathsAndFailsAsAWhole) {
    const auto two = KindMarkGrid::geometry({"M 0 0 L 1 1", "M 5 5 L 6 6"});
    ASSERT_TRUE(two);
    EXPECT_EQ(elements(*two), (std::vector<std::string>{"M 0 0", "L 1 1", "M 5 5", "L 6 6"}));
    // The first string is valid, yet the unknown command in the second discards both.
    EXPECT_FALSE(KindMarkGrid::geometry({"M 0 0 L 1 1", "S 1 1"}));
    // An empty list succeeds with an empty path, unlike an empty string, which the parser rejects.
    const auto none = KindMarkGrid::geometry({});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}

TEST(KindMarkGrid, TransformCentresTheLargestSquare) {
    // The largest square in 48 by 24 has side 24, so the scale is 1 and the spare width of 24 is
    // split evenly: x = 10 + 12 = 22, while y stays at 20.
    EXPECT_EQ(KindMarkGrid::transform(QRectF(10, 20, 48, 24)).map(QPointF(0, 0)), QPointF(22, 20));
    EXPECT_EQ(KindMarkGrid::transform(QRectF(10, 20, 48, 24)).map(QPointF(24, 24)), QPointF(46, 44));
    // Here the side is 10, the scale 10/24, and the spare height of 30 leaves 15 above the square.
    const QTransform tall = KindMarkGrid::transform(QRectF(0, 0, 10, 40));
    EXPECT_NEAR(tall.m11(), 10.0 / 24, 1e-12);
    EXPECT_EQ(tall.map(QPointF(0, 0)), QPointF(0, 15));
    // With no width the scale is 0, so every grid point lands on the rectangle's centre, 0,15.
    const QTransform flat = KindMarkGrid::transform(QRectF(0, 0, 0, 30));
    EXPECT_EQ(flat.map(QPointF(17, 3)), QPointF(0, 15));
}

TEST(KindMarkShapes, EveryMarkParsesAndOnlyTwoHaveSolidParts) {
    // The bound is written by hand and the index is cast to the enum, so a mark added at the end
    // is not covered until the bound is raised.
    for (int i = 0; i < 7; ++i) {
        const auto mark = static_cast<KindMarkShape>(i);
        EXPECT_FALSE(KindMarkShapes::strokeGeometry(mark).isEmpty()) << i;
        const bool solid = mark == KindMarkShape::codeAndTerminalMark || mark == KindMarkShape::documentsMark;
        // Compares both ways: the two named marks must have a fill, and the others must have none.
        EXPECT_EQ(!KindMarkShapes::fillGeometry(mark).isEmpty(), solid) << i;
        // A 24 by 24 rectangle at the origin maps the grid onto itself, so the placed path must
        // equal the raw geometry exactly.
        EXPECT_EQ(KindMarkShapes::path(mark, QRectF(0, 0, 24, 24)), KindMarkShapes::strokeGeometry(mark));
        const QRectF bounds = KindMarkShapes::strokeGeometry(mark).boundingRect();
        // These are the bounds of the path itself; the width of a stroke drawn along it is not
        // included.
        EXPECT_TRUE(QRectF(0, 0, 24, 24).contains(bounds)) << i;
    }
}

TEST(KindMarkShapes, TheQuotationDotsFitTheirRect) {
    // A rectangle of 48 doubles the grid, so the centre 10.4,16.2 and radius 3.8 below stand for
    // 5.2,8.1 and 1.9 in grid units.
    const QPainterPath dots = KindMarkShapes::filledPath(KindMarkShape::documentsMark, QRectF(0, 0, 48, 48));
    // Stops short of half the path's length, where the outline passes from the first dot to the
    // second.
    for (double t = 0; t < 0.49; t += 0.05) {
        const QPointF p = dots.pointAtPercent(t);
        EXPECT_NEAR(std::hypot(p.x() - 10.4, p.y() - 16.2), 3.8, 0.02) << t;
    }
    // The second dot is tested only by a point inside it, at 12.7,8.1 in grid units.
    EXPECT_TRUE(dots.contains(QPointF(25.4, 16.2)));
}

} // namespace
} // namespace quillotte
