/*
 * Checks the level tiles, the path they stand on, the coverage ring, and the timed celebration
 * with its card. Two helpers build lists of levels and strokes, which go into real widgets; the
 * tests then read back geometry, labels and rendered pixels. The celebration runs as a coroutine
 * on a ManualScheduler, so its time moves only when a test advances it, and the card picks up the
 * moment's values by following it. An application has to exist before a widget is made, which is
 * why the widget tests begin with ensureApplication.
 */
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Teach/CoverageRingView.h"
#include "DictationUI/Teach/LevelMoment.h"
#include "DictationUI/Teach/LevelTileView.h"
#include "DictationUI/Teach/TeachCards.h"
#include "DictationUI/Teach/TeachColors.h"
#include "DictationUI/Teach/TeachPathView.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace quillotte {
namespace {

using Beat = LevelMoment::Beat;
constexpr auto kept = TeachOutcome::kept;
constexpr auto skipped = TeachOutcome::skipped;

// Pairs outcomes with lengths by position. An empty outcome is a stroke not yet decided. The table
// holds seven lengths, so at most seven outcomes may be passed.
std::vector<LevelTileStroke> strokes(std::vector<std::optional<TeachOutcome>> outcomes) {
    const double lengths[] = {0.4, 0.7, 1, 0.4, 0.7, 0.5, 0.5};
    std::vector<LevelTileStroke> out;
    for (std::size_t i = 0; i < outcomes.size(); ++i) out.push_back({lengths[i], outcomes[i]});
    return out;
}

// Levels 1 to n: the first `done` done, the next current, the rest locked,
// with a band on each chapter's first level.
std::vector<PathLevel> levels(int n, int done) {
    // Passing done equal to n leaves no current level, and passing -1 leaves every level locked,
    // since no level has number 0. The focus test uses both.
    std::vector<PathLevel> out;
    for (int i = 1; i <= n; ++i) {
        PathLevel level;
        level.number = i;
        // Five levels to a chapter: levels 1 to 5 give chapter 1, level 6 gives (6 - 1) / 5 + 1 =
        // 2, and level 12 gives 3.
        level.chapter = (i - 1) / 5 + 1;
        level.state = i <= done ? TileState::done : i == done + 1 ? TileState::current : TileState::locked;
        level.strokes = i <= done ? strokes({kept, kept, kept, kept, kept})
                        : i == done + 1
                            ? strokes({kept, skipped, std::nullopt, std::nullopt, std::nullopt})
                            : strokes({std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
        // True for levels 1, 6 and 11, so a list of 12 levels carries three bands. On the other
        // levels the band title stays empty.
        if ((i - 1) % 5 == 0) {
            level.bandTitle = TeachStrings::fill(
                TeachStrings::Key::pathBand,
                {std::int64_t(level.chapter), std::string(teachChapterNames[std::size_t(level.chapter - 1)])});
            // A band is done once its chapter's last level is: chapter 2 needs done to be at least
            // 10, so with 8 done only the first band counts as done.
            level.bandIsDone = done >= level.chapter * 5;
        }
        out.push_back(level);
    }
    return out;
}

TEST(LevelTileView, StrokesOpacitiesAndLabels) {
    // A length is held between 0 and 1 and spread over 18 to 34 on a tile 60 wide: -1 gives the
    // same 18 as 0, and 3 gives 34. Half way is 26, which scales with the tile to 41.6 at a width
    // of 96.
    EXPECT_DOUBLE_EQ(LevelTileView::strokeWidth(0, 60), 18);
    EXPECT_DOUBLE_EQ(LevelTileView::strokeWidth(-1, 60), 18);
    EXPECT_DOUBLE_EQ(LevelTileView::strokeWidth(3, 60), 34);
    EXPECT_DOUBLE_EQ(LevelTileView::strokeWidth(0.5, 96), 96.0 / 60 * 26);
    // The locked state decides the opacity even when the stroke carries a kept outcome. On a
    // current tile the outcome decides it: 0.32 while undecided, 0.5 when skipped.
    EXPECT_DOUBLE_EQ(LevelTileView::strokeOpacity(TileState::locked, kept), 0.55);
    EXPECT_DOUBLE_EQ(LevelTileView::strokeOpacity(TileState::current, std::nullopt), 0.32);
    EXPECT_DOUBLE_EQ(LevelTileView::strokeOpacity(TileState::current, skipped), 0.5);
    EXPECT_DOUBLE_EQ(LevelTileView::strokeOpacity(TileState::done, kept), 1);
    EXPECT_DOUBLE_EQ(LevelTileView::inkOpacity(TileState::locked, false), 0.75);
    EXPECT_DOUBLE_EQ(LevelTileView::inkOpacity(TileState::locked, true), 1);
    // Seven strokes go in, four of them kept, and the label still counts out of 5. Level 13 in the
    // next test, with five strokes, counts out of 5 as well.
    EXPECT_EQ(LevelTileView::accessibilityLabel(3, TileState::current,
                                                strokes({kept, skipped, kept, std::nullopt, std::nullopt, kept, kept})),
              "Level 3, current, 4 of 5 kept");
    EXPECT_EQ(LevelTileView::accessibilityLabel(9, TileState::locked, {}), "Level 9, not yet");
    EXPECT_EQ(LevelTileView::accessibilityLabel(2, TileState::done, {}), "Level 2, done");
    // Rays 0 and 2 reach equally far and ray 1 reaches 5 further, so long and short rays alternate
    // here.
    EXPECT_DOUBLE_EQ(CelebrationBurst::rayDistance(0, {60, 50}, 1), 37);
    EXPECT_DOUBLE_EQ(CelebrationBurst::rayDistance(2, {60, 50}, 1), 37);
    EXPECT_DOUBLE_EQ(CelebrationBurst::rayDistance(1, {60, 50}, 1), 42);
}

TEST(LevelTileView, EachStateDrawsItsFill) {
    testing::ensureApplication();
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    auto* locked = new LevelTileView(14, TileState::locked, strokes({{}, {}, {}, {}, {}}), {96, 80}, 20);
    auto* current = new LevelTileView(13, TileState::current, strokes({kept, skipped, {}, {}, {}}), {96, 80}, 20);
    auto* done = new LevelTileView(12, TileState::done, strokes({kept, kept, kept, kept, kept}), {96, 80}, 20);
    for (QWidget* tile : {static_cast<QWidget*>(locked), static_cast<QWidget*>(current), static_cast<QWidget*>(done)})
        layout->addWidget(tile);
    row.resize(row.sizeHint());
    const QImage image = testing::saveScreenshot(row, "teach-level-tiles.png");
    const ViewEnvironment light;
    // Sampled inside each tile, away from its mark and strokes.
    const auto sample = [&](QWidget* tile) {
        // The screenshot holds two pixels for each unit of layout, so positions are doubled. In a
        // tile 96 by 80 the sample lies at (88, 72), which is 8 in from the bottom right corner.
        // The tiles are direct children of the row, so their x and y are already the row's.
        return QColor(image.pixel((tile->x() + tile->width() - 8) * 2, (tile->y() + tile->height() - 8) * 2));
    };
    const QColor brand = Painting::resolve(ColorToken::brandFill, light);
    const QColor doneFill = Painting::resolve(TeachColors::doneFill(), light);
    // One channel is enough to tell the fills apart here, and the tolerance of 2 takes up rounding
    // in the drawing.
    EXPECT_NEAR(sample(current).red(), brand.red(), 2);
    EXPECT_NEAR(sample(done).green(), doneFill.green(), 2);
    // The locked face has no exact colour to compare with, so it only has to differ from the
    // current one.
    EXPECT_NE(sample(locked), sample(current));
    EXPECT_EQ(current->accessibleName(), "Level 13, current, 1 of 5 kept");
}

// The done colours are the colours file's own: a changed file changes the
// tiles, and the mark on a done tile is the same white as on the brand.
TEST(TeachColors, AreTheColoursFilesDoneColours) {
    // Read from the source tree when the test runs, so an edit to the colours file is compared
    // with the tile colours without a change to this test.
    std::ifstream in(std::filesystem::path(QUILLOTTE_SOURCE_DIR) / "App/Resources/Colors/EditorialColors.json");
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto file = EditorialColors::parse(json);
    // Stops here with the parser's message, because the rows below and the rendered tiles all read
    // from the parsed file.
    ASSERT_TRUE(file) << file.error();
    // clang-format off
    const std::pair<const DynamicColor&, const char*> rows[] = {
        {TeachColors::doneFill(),    "DoneFill"},
        {TeachColors::doneGraphic(), "DoneGraphic"},
        {TeachColors::doneInk(),     "DoneInk"},
        {TeachColors::doneOnBrand(), "OnBrand"},
    };
    // clang-format on
    for (const auto& [color, name] : rows) {
        SCOPED_TRACE(name);
        // Asserted before the lookup, so a missing name ends the test with that name in the trace
        // instead of an exception from at().
        ASSERT_TRUE(file->contains(name));
        EXPECT_EQ(color, file->at(name));
    }
    // Compares addresses, not values: both calls must return the same object.
    EXPECT_EQ(&TeachColors::doneFill(), &TeachColors::doneFill()) << "made once, then the same value";
    EXPECT_EQ(TeachColors::doneOnBrand(), EditorialColors::color(ColorToken::onBrand));

    testing::ensureApplication();
    // The done fill has a light and a dark value, and a tile has to follow the scheme in its
    // environment, so both are drawn.
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewEnvironment environment;
        environment.colorScheme = scheme;
        LevelTileView done(12, TileState::done, strokes({kept, kept, kept, kept, kept}), {96, 80}, 20);
        done.setEnvironment(environment);
        done.resize(done.sizeHint());
        // This image has one pixel for each unit of layout, so the sample position below is not
        // doubled as it is for a screenshot.
        QImage image(done.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        done.render(&image);
        // Taken straight from the parsed file and not through TeachColors, so the drawn pixel is
        // tied to the file itself. The match is exact, with no tolerance.
        const QColor fill =
            Painting::toQColor(scheme == ColorScheme::dark ? file->at("DoneFill").dark : file->at("DoneFill").light);
        EXPECT_EQ(QColor(image.pixel(done.width() - 8, done.height() - 8)).rgb(), fill.rgb());
    }
}

TEST(TeachPath, FocusSegmentsAndOffsets) {
    // An empty path has nothing to scroll to, so there is no request.
    EXPECT_FALSE(TeachPathView::focusRequest({}));
    EXPECT_EQ(TeachPathView::focusRequest(levels(10, 3))->level, 4);
    std::vector<PathLevel> twoCurrent = levels(10, 3);
    // Index 7 is level 8. With levels 4 and 8 both current, the first one takes the focus.
    twoCurrent[7].state = TileState::current;
    EXPECT_EQ(TeachPathView::focusRequest(twoCurrent)->level, 4);
    // With every level done there is no current one, and the focus falls on the last level.
    EXPECT_EQ(TeachPathView::focusRequest(levels(5, 5))->level, 5);
    // All five levels are locked, so none is current or done and again there is no request.
    EXPECT_FALSE(TeachPathView::focusRequest(levels(5, -1)));

    // The colour depends on the tiles at both ends: done to done is the done colour, done to
    // current the brand colour, and a line towards a locked level is faint. Giving no second state
    // yields the same faint colour.
    EXPECT_EQ(TeachPathView::segmentColor(TileState::done, TileState::done), TeachColors::doneGraphic());
    EXPECT_EQ(TeachPathView::segmentColor(TileState::done, TileState::current),
              EditorialColors::color(ColorToken::brandGraphic));
    EXPECT_EQ(TeachPathView::segmentColor(TileState::current, TileState::locked),
              EditorialColors::color(ColorToken::quaternaryLabel));
    EXPECT_EQ(TeachPathView::segmentColor(TileState::done, std::nullopt),
              EditorialColors::color(ColorToken::quaternaryLabel));
    // The rows swing from side to side: a full amplitude to the right at row 2, back to the middle
    // at row 4, a full amplitude to the left at row 6. The tolerance allows for a computed zero
    // that is off by rounding.
    EXPECT_NEAR(TeachPathView::offset(2, 92), 92, 1e-9);
    EXPECT_NEAR(TeachPathView::offset(6, 92), -92, 1e-9);
    EXPECT_NEAR(TeachPathView::offset(4, 92), 0, 1e-9);
    EXPECT_EQ(TeachPathView::measures(true).tile, QSizeF(72, 60));
    EXPECT_EQ(TeachPathView::measures(false).pitch, 84);
}

// Each line runs from its row's middle one pitch down, under the tiles: it
// shows through a locked tile's faint face, and where a chapter band
// follows it runs on into the band and ends there.
TEST(TeachPath, EachLineRunsOnePitchDownFromItsRowsMiddleUnderTheTilesAndIntoABand) {
    testing::ensureApplication();
    // Levels 1 to 8 are done and level 9 is current, so the lines sampled below, out of rows 2 and
    // 4, join done levels and share one colour.
    TeachPathView path(levels(12, 8), 92, nullptr);
    path.resize(path.sizeHint());
    const double centre = path.width() / 2.0;
    const double pitch = TeachPathView::measures(false).pitch;
    // Twelve rows have eleven lines between them, so the last row has none of its own.
    for (std::size_t i = 0; i + 1 < 12; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const QLineF line = path.segmentLine(i);
        EXPECT_NEAR(line.p1().x(), centre + TeachPathView::offset(i, 92), 1e-9);
        // With a pitch of 84 a line starts 42 below the top of its row and ends 126 below it,
        // which is the middle of the next row when no band lies between.
        EXPECT_NEAR(line.p1().y(), path.rowTop(i) + pitch / 2, 1e-9);
        EXPECT_NEAR(line.p2().x(), centre + TeachPathView::offset(i + 1, 92), 1e-9);
        EXPECT_NEAR(line.p2().y(), path.rowTop(i) + pitch * 1.5, 1e-9);
        // True for rows 4 and 9, whose next rows open chapters 2 and 3.
        const bool bandFollows = (i + 1) % 5 == 0;
        if (!bandFollows) {
            EXPECT_EQ(line.p2(), path.segmentLine(i + 1).p1()) << "the lines join";
        } else if (i + 1 < 11) {
            // The band pushes the next row down by its own height while the line keeps its length
            // of one pitch, so the next line begins exactly that much below this one's end.
            EXPECT_EQ(path.segmentLine(i + 1).p1().y() - line.p2().y(), TeachPathView::bandHeight);
        }
    }
    path.show();
    QApplication::processEvents();
    // The bands stand above levels 1, 6 and 11, so index 1 is the one between rows 4 and 5.
    ASSERT_EQ(path.bands().size(), 3u);
    for (QWidget* band : path.bands()) {
        EXPECT_EQ(band->x(), 0);
        EXPECT_EQ(band->width(), path.width()) << "the band takes the whole width";
    }
    const QRect firstBand = path.bands()[1]->geometry();
    EXPECT_TRUE(firstBand.contains(path.segmentLine(4).p2().toPoint())) << "the line ends inside the band";
    // The tiles left out of the picture: only the line is drawn where they stand.
    for (QAbstractButton* tile : path.findChildren<QAbstractButton*>()) tile->hide();
    QImage picture(path.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    path.render(&picture);
    const QColor done = Painting::resolve(TeachColors::doneGraphic(), ViewEnvironment{});
    // Adds up the differences of the three channels and accepts less than 40, which lets a pixel
    // softened by antialiasing still count as the line.
    const auto isLine = [&](QPointF at) {
        const QColor c = picture.pixelColor(at.toPoint());
        return std::abs(c.red() - done.red()) + std::abs(c.green() - done.green()) + std::abs(c.blue() - done.blue()) <
               40;
    };
    // Rows 3 to 4 within the first chapter; rows 4 to 5 across the second's
    // band (both lines between done levels).
    const QLineF within = path.segmentLine(2);
    // Half way between the bottom of one tile and the top of the next, where neither tile lies
    // over the line. The check then turns this height into a fraction of the line's height, as
    // pointAt takes a position from 0 to 1.
    const double gapMiddle = (path.tileRect(2).bottom() + path.tileRect(3).top()) / 2.0;
    EXPECT_TRUE(isLine(within.pointAt((gapMiddle - within.p1().y()) / (within.p2().y() - within.p1().y()))));
    const QLineF across = path.segmentLine(4);
    ASSERT_GE(path.bands().size(), 2u);
    const QRect band = path.bands()[1]->geometry();
    int inBand = 0, drawn = 0;
    // Steps down the band two pixels at a time and stops 3 short of the line's end, where the
    // stroke's cap or soft edge could spoil a sample. The count of samples goes up with the step.
    for (double y = band.top() + 1; y < across.p2().y() - 3; y += 2, ++inBand) {
        const QPointF at = across.pointAt((y - across.p1().y()) / (across.p2().y() - across.p1().y()));
        drawn += isLine(at);
    }
    // Makes sure there are enough samples for a majority to mean something. The line reaches half
    // a pitch, 42, below the bottom of its row, which leaves room for them.
    ASSERT_GT(inBand, 10);
    // More than half of the samples must match, not all, so band content lying over part of the
    // line does not fail the check.
    EXPECT_GT(drawn, inBand / 2) << "the line runs on into the band";
    // Where the line starts, under the tile's face.
    ASSERT_TRUE(QRectF(path.tileRect(2)).contains(within.p1()));
    // Visible only because the tiles were hidden before the picture was taken.
    EXPECT_TRUE(isLine(within.p1())) << "the line runs under the tile";
    // A locked tile's faint face lets the line show through it.
    TeachPathView locked(levels(3, 0), 92, nullptr);
    locked.resize(locked.sizeHint());
    QImage lockedPicture(locked.size(), QImage::Format_ARGB32);
    lockedPicture.fill(Qt::white);
    locked.render(&lockedPicture);
    const QRect face = locked.tileRect(1); // level 2, locked
    // One pixel below the start, so the sample lies within the stroke and not on its very end.
    const QPointF start = locked.segmentLine(1).p1() + QPointF(0, 1);
    ASSERT_TRUE(QRectF(face).contains(start));
    // Both samples are in the same pixel row of the same tile, one on the line and one 6 in from
    // the left edge, so a difference comes from the line and not from a change in the face from
    // top to bottom.
    EXPECT_NE(lockedPicture.pixelColor(start.toPoint()),
              lockedPicture.pixelColor(QPoint(face.left() + 6, int(start.y()))))
        << "the line shows through the locked tile";
}

TEST(TeachPath, OpensOnlyOpenLevelsAndAsksToScrollWhenTheFocusChanges) {
    testing::ensureApplication();
    std::vector<std::int64_t> opened;
    TeachPathView path(levels(12, 6), 92, [&](std::int64_t n) { opened.push_back(n); });
    std::vector<std::int64_t> scrolled;
    // Set before the path is shown, so that the first request, for level 7, is caught.
    path.setScrollHandler([&](const QRect&, const PathScrollRequest& r) { scrolled.push_back(r.level); });
    path.resize(path.sizeHint().width(), path.sizeHint().height());
    path.show();
    EXPECT_EQ(scrolled, std::vector<std::int64_t>{7});
    // tileButton takes a level number, whereas tileRect and rowTop take a row counted from 0:
    // level 7 is tileButton(7) but tileRect(6). Level 9 is locked, so its click must not reach the
    // handler.
    static_cast<QAbstractButton*>(path.tileButton(9))->click();
    static_cast<QAbstractButton*>(path.tileButton(7))->click();
    static_cast<QAbstractButton*>(path.tileButton(2))->click();
    // Level 7 is current and level 2 is done, and both open. The order is the order of the clicks.
    EXPECT_EQ(opened, (std::vector<std::int64_t>{7, 2}));
    EXPECT_EQ(path.tileButton(2)->accessibleDescription(), "Opens the level to do it again");
    ASSERT_TRUE(path.guide()->isVisibleTo(&path));
    // The guide's middle is 22 below its top, and it lines up with the middle of the current tile.
    EXPECT_EQ(path.guide()->y() + 22, path.tileRect(6).center().y());

    path.setLevels(levels(12, 6)); // the same focus: no second request
    // Level 7 is now done and level 8 current, so the focus moves and one more request follows.
    path.setLevels(levels(12, 7));
    EXPECT_EQ(scrolled, (std::vector<std::int64_t>{7, 8}));
    // Row 2 sits a full amplitude right of row 0, row 6 a full amplitude left.
    EXPECT_EQ(path.tileRect(2).x() - path.tileRect(0).x(), 92);
    // Row 0 stands in the middle, so the difference in x is the amplitude itself.
    EXPECT_EQ(path.tileRect(0).x() - path.tileRect(6).x(), 92);
    path.hide();

    TeachPathView shot(levels(12, 6), 92, nullptr);
    shot.resize(shot.sizeHint());
    testing::saveScreenshot(shot, "teach-path.png");
}

// The word beside a level passed over is drawn whole, in two lines where
// one does not fit beside the tile, never cut at the path's edge.
// Each chapter band reads as a heading with its title; a tile that is
// current, wherever it stands, has the guide beside it.
TEST(TeachPath, BandsAreHeadingsAndEveryCurrentLevelHasItsGuide) {
    testing::ensureApplication();
    std::vector<PathLevel> list = levels(12, 6);
    // Index 9 is level 10. Together with level 7 the path now has two current tiles.
    list[9].state = TileState::current; // a later level open before level 7 is done
    TeachPathView path(list, 92, {});
    path.resize(path.sizeHint());
    path.show();
    ASSERT_EQ(path.bands().size(), 3u);
    QWidget* band = path.bands()[1];
    // The second band belongs to level 6, at index 5. That level opens a chapter, so its optional
    // title is set and can be read.
    EXPECT_EQ(band->accessibleName().toStdString(), *list[5].bandTitle);
    // QRect::bottom() is one less than the true lower edge, so with the 1 added the band ends
    // exactly where row 5 begins.
    EXPECT_EQ(band->geometry().bottom() + 1, static_cast<int>(path.rowTop(5)));
    // Asks for what a screen reader would be given, which carries the role as well as the name. Qt
    // keeps ownership of the interface.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(band);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role(), QAccessible::Heading);
    EXPECT_EQ(read->text(QAccessible::Name).toStdString(), *list[5].bandTitle);

    ASSERT_EQ(path.guides().size(), 2u);
    // The guides come in path order: the first beside level 7 at row 6, the second beside level 10
    // at row 9.
    EXPECT_EQ(path.guides()[0]->y() + 22, path.tileRect(6).center().y());
    EXPECT_EQ(path.guides()[1]->y() + 22, path.tileRect(9).center().y());
    // right() + 1 is the tile's true right edge, and the guide starts 10 beyond it.
    EXPECT_EQ(path.guides()[1]->x(), path.tileRect(9).right() + 1 + 10);
}

TEST(CoverageRingView, IsLabelledWithTheSoundsCovered) {
    testing::ensureApplication();
    // Covers none, some and all of the 39 sounds. The full ring draws a check mark instead, and
    // its label still gives the count.
    for (const std::int64_t covered : {std::int64_t{0}, std::int64_t{17}, std::int64_t{39}}) {
        CoverageRingView ring(covered, 44);
        EXPECT_EQ(ring.accessibleName().toStdString(),
                  TeachStrings::format(TeachStrings::Key::deepAccessibilityRing, {covered}));
    }
}

// The rows holding a matching pixel: the first and one past the last, or
// (0, 0) when none does.
std::pair<int, int> inkRows(const QImage& image, const std::function<bool(QRgb)>& match) {
    // A value of -1 means that no row has matched yet, which keeps a match in row 0 apart from no
    // match at all.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixel(x, y))) {
                if (first < 0) first = y;
                last = y;
                // One matching pixel settles the row, so the rest of it is skipped.
                break;
            }
    // The end is one past the last row, so the second value minus the first is the height. Matches
    // in rows 10 to 14 give (10, 15), a height of 5.
    return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}

// Once every sound is covered the ring is the done disc with the check mark
// symbol in the middle, as large as beside text of 0.42 × the ring's size.
TEST(CoverageRingView, AFullRingShowsTheCheckSymbolAtTheRingsTextSize) {
    testing::ensureApplication();
    for (const double size : {44.0, 96.0}) {
        SCOPED_TRACE(size);
        CoverageRingView ring(39, size);
        QImage image(ring.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        // DrawChildren alone leaves out the window background, so the black fill stays wherever
        // the ring draws nothing.
        ring.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor disc = Painting::resolve(TeachColors::doneFill(), ViewEnvironment{});
        // At 0.15 of the width and half the height, which is (6, 22) for a size of 44, the pixel
        // lies on the disc to the left of the check mark.
        ASSERT_EQ(QColor(image.pixel(int(size * 0.15), int(size / 2))).rgb(), disc.rgb()) << "the done disc";
        const int gray = qGray(disc.rgb());
        // Counts a pixel as part of the mark once it is more than a fifth of the way from the
        // disc's grey to white. For a disc of grey 100 the limit is 100 + 155 / 5 = 131. The black
        // ground and the disc itself stay below it.
        const auto [top, bottom] = inkRows(image, [gray](QRgb p) { return qGray(p) > gray + (255 - gray) / 5; });
        // The red is of no account, since only the alpha is read. The limit of 51 is a fifth of
        // 255, the same share as on the disc, so the two heights are measured alike.
        const QImage symbol = SymbolImage::render("checkmark", SymbolImage::sizeFor(size * 0.42), Qt::red);
        const auto [symbolTop, symbolBottom] = inkRows(symbol, [](QRgb p) { return qAlpha(p) > 51; });
        EXPECT_NEAR(bottom - top, symbolBottom - symbolTop, 1) << "the symbol's own height at that size";
        EXPECT_NEAR((top + bottom) / 2.0, size / 2, 1.5) << "centred on the disc";
    }
}

// The burst is decoration: a screen reader passes it by, while the tile in
// front of it is read.
TEST(CelebrationBurst, IsHiddenFromAccessibility) {
    testing::ensureApplication();
    QWidget holder;
    auto* layout = new QHBoxLayout(&holder);
    auto* burst = new CelebrationBurst({96, 80}, 1);
    auto* tile = new LevelTileView(4, TileState::done, {}, {96, 80}, 20);
    layout->addWidget(burst);
    layout->addWidget(tile);
    holder.show();
    QApplication::processEvents();
    // Collects what a screen reader would meet below the holder. Both widgets are in the same
    // layout and shown, so only their accessibility tells them apart.
    const std::vector<QObject*> read = testing::accessibleElements(&holder);
    EXPECT_EQ(std::count(read.begin(), read.end(), burst), 0);
    // Finding the tile shows that the walk reached the holder's children, without which the
    // burst's absence would prove nothing.
    EXPECT_EQ(std::count(read.begin(), read.end(), tile), 1);
}

TEST(TeachPath, TheWordBesideALevelPassedOverIsNeverCut) {
    testing::ensureApplication();
    std::vector<PathLevel> path = levels(12, 6);
    // These are levels 5, 9 and 12. Level 5 would be done in this list, so the state is set back
    // to locked for all three.
    for (const std::size_t i : {std::size_t(4), std::size_t(8), std::size_t(11)}) {
        path[i].isPassedOver = true;
        path[i].isWrittenFromMisses = true;
        path[i].state = TileState::locked;
    }
    TeachPathView view(path, 92, nullptr);
    view.resize(view.sizeHint().width(), view.sizeHint().height());
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    view.render(&image);
    // Taken from a corner of the picture and not assumed to be white, because rendering may paint
    // the widget's own background over the fill.
    const QColor ground = image.pixelColor(0, 0);
    for (const std::size_t i : {std::size_t(4), std::size_t(8), std::size_t(11)}) {
        SCOPED_TRACE(i);
        // The check covers only the rows of this tile, the stretch where the word beside it is
        // drawn. Ink in the outermost column there would mean that the word runs to the edge and
        // is cut.
        const QRect tile = view.tileRect(i);
        // Nothing drawn in the first and last columns beside the tile's rows.
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            for (const int x : {0, image.width() - 1}) EXPECT_EQ(image.pixelColor(x, y), ground) << x << "," << y;
    }
}

TEST(LevelMoment, TheCelebrationRunsItsBeatsAndEndsWithTheCard) {
    ManualScheduler scheduler;
    auto moment = LevelMoment::make(scheduler.continuousClock());
    // The coroutine is only queued here. It runs when the scheduler does, up to its first sleep,
    // which is why runUntilIdle comes before the first check.
    spawnDetached(scheduler.main(), moment->play(false));
    scheduler.runUntilIdle();
    EXPECT_EQ(moment->beat.get(), Beat::tileTurned);
    // The advances add up: the burst beat comes at 200 ms, the guide's change at 250 ms, the
    // segment beat at 450 ms and the card at 1050 ms.
    scheduler.advance(milliseconds(200));
    EXPECT_EQ(moment->beat.get(), Beat::burst);
    EXPECT_EQ(moment->burstAmount.get(), 1);
    scheduler.advance(milliseconds(50));
    EXPECT_TRUE(moment->guideIsCelebrating.get());
    scheduler.advance(milliseconds(200));
    EXPECT_EQ(moment->beat.get(), Beat::segment);
    EXPECT_EQ(moment->burstAmount.get(), 0);
    EXPECT_FALSE(moment->showsCard.get());
    // Stops at 1049 ms, one short of the card, so that the next millisecond pins its arrival
    // exactly.
    scheduler.advance(milliseconds(599));
    EXPECT_FALSE(moment->showsCard.get());
    scheduler.advance(milliseconds(1));
    EXPECT_TRUE(moment->showsCard.get());
    EXPECT_EQ(moment->beat.get(), Beat::cardArrived);

    // Cancelled: every sleep ends at once and the card still comes.
    auto cancelled = LevelMoment::make(scheduler.continuousClock());
    // Uses spawn and not spawnDetached, because cancelling needs the handle.
    auto handle = spawn(scheduler.main(), cancelled->play(true));
    handle.cancel();
    // No time is advanced, so the card can arrive only because the cancelled sleeps return at
    // once. Left to run, play(true) would still wait before showing it.
    scheduler.runUntilIdle();
    EXPECT_EQ(cancelled->beat.get(), Beat::cardArrived);
    EXPECT_TRUE(cancelled->guideIsCelebrating.get());
}

} // namespace
} // namespace quillotte

namespace quillotte {
namespace {

// The level card follows the moment as it plays: the burst springs up
// (response 0.6, damping 0.9) from the burst beat, and fades over 0.4 s
// with an ease-in from wherever it stands at 0.45 s; the guide's face turns
// celebrating at 0.25 s. The burst's motion is put at given times by hand.
TEST(LevelMoment, TheLevelCardFollowsTheMomentsBurstAndGuide) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto moment = LevelMoment::make(scheduler.continuousClock());
    // The content is filled with the opposite of what a moment starts with, so the checks after
    // follow() can tell which of the two the card shows.
    LevelCompleteCard::Content content;
    content.level = 3;
    content.guideIsCelebrating = true;
    content.burstAmount = 1;
    LevelCompleteCard card(content, nullptr);
    // Following comes before play, so the card sees the moment's first values and then its
    // changes.
    card.follow(moment);
    EXPECT_EQ(card.burst()->amount(), 0) << "the moment's values, not the content's";
    EXPECT_EQ(card.guide()->expression(), GuideExpression::pleased);

    spawnDetached(scheduler.main(), moment->play(false));
    scheduler.runUntilIdle();
    // One millisecond before the burst beat, where nothing may move yet.
    scheduler.advance(milliseconds(199));
    EXPECT_FALSE(card.isMovingBurst());
    EXPECT_EQ(card.burst()->amount(), 0);
    scheduler.advance(milliseconds(1));
    ASSERT_TRUE(card.isMovingBurst()) << "the burst beat";
    EXPECT_EQ(moment->burstMotion(), PillMotion::gentleSpring);
    // The burst's animation does not run on the manual scheduler, so each time is sought by hand
    // and compared with the spring's formula.
    for (const double t : {0.1, 0.2, 0.3}) {
        card.seekBurstForTesting(t);
        EXPECT_NEAR(card.burst()->amount(), springValue(0.6, 0.9, t), 1e-3) << t;
    }
    EXPECT_GT(card.burst()->amount(), 0.5);
    EXPECT_EQ(card.guide()->expression(), GuideExpression::pleased);
    // The guide changes at 250 ms, 50 ms after the burst begins, and was still pleased just
    // before.
    scheduler.advance(milliseconds(50));
    EXPECT_EQ(card.guide()->expression(), GuideExpression::celebrating);

    // Still rising when the fade begins: it fades from where it stands.
    const double standing = card.burst()->amount();
    scheduler.advance(milliseconds(200));
    ASSERT_EQ(moment->burstAmount.get(), 0);
    ASSERT_TRUE(card.isMovingBurst());
    EXPECT_EQ(moment->burstMotion(), Animation::easeIn(0.4));
    for (const double t : {0.1, 0.2, 0.3}) {
        card.seekBurstForTesting(t);
        // The fade scales the standing value and not a full 1. If the burst stood at 0.8 and the
        // ease had come a quarter of the way, the amount would be 0.8 × 0.75 = 0.6.
        EXPECT_NEAR(card.burst()->amount(), standing * (1 - Animation::easeIn(0.4).progress(t)), 1e-3) << t;
    }
    // The end of the 0.4 s fade, where almost nothing may be left of the burst.
    card.seekBurstForTesting(0.4);
    EXPECT_LT(card.burst()->amount(), 0.01);
    // Brings the total to 1050 ms, when the card is due.
    scheduler.advance(milliseconds(600));
    EXPECT_TRUE(moment->showsCard.get());
    EXPECT_EQ(card.guide()->expression(), GuideExpression::celebrating);
}

// Without the burst nothing moves: the burst stays at 0 and the guide
// celebrates at once.
TEST(LevelMoment, WithoutTheBurstTheCardsBurstStaysAtRest) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto moment = LevelMoment::make(scheduler.continuousClock());
    LevelCompleteCard card({}, nullptr);
    card.follow(moment);
    // Passing true leaves the burst out. The guide is celebrating after the first run of the
    // scheduler, with no time advanced.
    spawnDetached(scheduler.main(), moment->play(true));
    scheduler.runUntilIdle();
    // With no burst there is no motion to hand to the card, so burstMotion() is empty and the card
    // starts no animation.
    EXPECT_FALSE(moment->burstMotion());
    EXPECT_FALSE(card.isMovingBurst());
    EXPECT_EQ(card.burst()->amount(), 0);
    EXPECT_EQ(card.guide()->expression(), GuideExpression::celebrating);
    // By 1050 ms, when the full celebration shows its card, the card must have come here too.
    scheduler.advance(milliseconds(1050));
    EXPECT_TRUE(moment->showsCard.get());
}

} // namespace
} // namespace quillotte
