/*
 * Checks the heatmap at three levels: the functions that sort days into week columns and place
 * month names, the arithmetic that positions cells, and the widget that draws, scrolls, fades and
 * describes the result. Layout tests build short runs of days with known weekdays, so the expected
 * rows can be worked out by hand. Widget tests mainly use a sample history of 182 days, whose grid
 * row is 420 points wide, and pick widths above or below that to choose between fitting and
 * scrolling. Both kinds rest on 12-point cells with 3-point gaps, so a change of pitch shows up in
 * several tests at once. Widget state is measured only after the steps it depends on: environment,
 * size, show, then pending events or finished animations.
 */
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Heatmap/HeatmapGeometry.h"
#include "DictationUI/Heatmap/HeatmapGridLayout.h"
#include "DictationUI/Heatmap/StreakHeatmapGrid.h"
#include "DictationUI/Kit/FitOrScroll.h"
#include "DictationUI/Kit/FittingStack.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "DictationUI/tests/support/SampleHistory.h"
#include <QAccessible>
#include <QApplication>

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Day stepping and week starts use one fixed zone, so the expected dates do not depend on the zone
// of the machine running the tests.
const Calendar utc = Calendar::gregorian(TimeZone::utc());

// Both ends are included, and a first day after the last gives an empty list. The label is the ISO
// date, which lets the screen reader test compare accessible names directly with dates.
std::vector<HeatmapDay> daysFrom(DayKey first, DayKey last) {
    std::vector<HeatmapDay> days;
    for (DayKey d = first; d <= last; d = d.next(utc)) days.push_back({d, 1, HeatmapShade::light, false, false, false, d.isoString()});
    return days;
}

// Turns one week column into text from top to bottom, with "-" for a slot that holds no day, so a
// failed comparison shows which row is wrong.
std::vector<std::string> presentDays(const HeatmapGridLayout::Column& column) {
    std::vector<std::string> out;
    for (const auto& cell : column) out.push_back(cell ? cell->day.isoString() : "-");
    return out;
}

TEST(HeatmapGridLayout, DaysFallIntoWeekColumnsFromTheFirstWeekday) {
    const auto one = HeatmapGridLayout::columns(daysFrom({2026, 1, 28}, {2026, 1, 28}), 1, utc);
    ASSERT_EQ(one.size(), 1u);
    // 28 January 2026 is a Wednesday, the fourth row when Sunday is on top. The slots around it
    // stay empty, so a row always stands for the same weekday.
    EXPECT_EQ(presentDays(one[0]), (std::vector<std::string>{"-", "-", "-", "2026-01-28", "-", "-", "-"}));
    // The key is the column index. January is named although the range begins on the 28th, because
    // no later month name stands close enough to displace it.
    EXPECT_EQ(HeatmapGridLayout::monthLabels(one, utc, "en_US"), (std::map<std::size_t, std::string>{{0, "Jan"}}));
    // Seven days from a Sunday fill one column; an eighth opens another.
    EXPECT_EQ(HeatmapGridLayout::columns(daysFrom({2026, 3, 1}, {2026, 3, 7}), 1, utc).size(), 1u);
    const auto eight = HeatmapGridLayout::columns(daysFrom({2026, 3, 1}, {2026, 3, 8}), 1, utc);
    ASSERT_EQ(eight.size(), 2u);
    // 8 March is a Sunday and takes row 0 of the new column, so row 1 is the first empty slot.
    EXPECT_EQ(presentDays(eight[1])[1], "-");
    EXPECT_TRUE(HeatmapGridLayout::columns({}, 1, utc).empty());
    // A first weekday outside 1...7 is brought into the range: 8 is Sunday.
    EXPECT_EQ(HeatmapGridLayout::columns(daysFrom({2026, 3, 1}, {2026, 3, 7}), 8, utc).size(), 1u);
    // Wrapping works below the range too: 0 becomes 7, where a bare remainder by 7 would leave 0.
    EXPECT_EQ(HeatmapGridLayout::normalizedWeekday(0), 7);
}

TEST(HeatmapGridLayout, MonthLabelsStandWhereAMonthBeginsAndKeepTheirDistance) {
    const auto days = daysFrom({2026, 1, 28}, {2026, 3, 10});
    const auto sunday = HeatmapGridLayout::columns(days, 1, utc);
    // The range has 4 + 28 + 10 = 42 days. With Sunday first they split into 4 days, five full
    // weeks and 3 days, which makes seven columns rather than six.
    ASSERT_EQ(sunday.size(), 7u);
    EXPECT_EQ(presentDays(sunday[0]), (std::vector<std::string>{"-", "-", "-", "2026-01-28", "2026-01-29", "2026-01-30", "2026-01-31"}));
    EXPECT_EQ(presentDays(sunday[1])[0], "2026-02-01");
    EXPECT_EQ(presentDays(sunday[5])[0], "2026-03-01");
    EXPECT_EQ(presentDays(sunday[6]), (std::vector<std::string>{"2026-03-08", "2026-03-09", "2026-03-10", "-", "-", "-", "-"}));
    // January would stand at column 0, one column before February, so it gives way to the later
    // name. March, four columns after February, leaves it in place.
    EXPECT_EQ(HeatmapGridLayout::monthLabels(sunday, utc, "en_US"),
              (std::map<std::size_t, std::string>{{1, "Feb"}, {5, "Mar"}}));
    const auto monday = HeatmapGridLayout::columns(days, 2, utc);
    ASSERT_EQ(monday.size(), 7u);
    // With Monday first, 1 February is the last day of column 0, which also holds 28 January. The
    // column is named after the month that begins in it, not after its first day.
    EXPECT_EQ(HeatmapGridLayout::monthLabels(monday, utc, "en_US"),
              (std::map<std::size_t, std::string>{{0, "Feb"}, {4, "Mar"}}));

    // Columns whose only days are month starts at 0, 2 and 4: only the last label stays; at 0 and 3 both do.
    auto column = [](DayKey d) {
        HeatmapGridLayout::Column c;
        c[0] = HeatmapDay{d, 0, HeatmapShade::empty, false, false, false, ""};
        return c;
    };
    // Names two columns apart collide and the earlier one is dropped, here twice in a row. At a
    // 15-point pitch two columns give 30 points, less than the 36-point label width checked in the
    // geometry test; three columns give 45, so the pair below both fit.
    const std::vector<HeatmapGridLayout::Column> close{column({2026, 1, 1}), column({2026, 1, 9}), column({2026, 2, 1}),
                                                       column({2026, 2, 9}), column({2026, 3, 1})};
    EXPECT_EQ(HeatmapGridLayout::monthLabels(close, utc, "en_US"), (std::map<std::size_t, std::string>{{4, "Mar"}}));
    const std::vector<HeatmapGridLayout::Column> apart{column({2026, 1, 1}), column({2026, 1, 9}), column({2026, 1, 16}),
                                                       column({2026, 2, 1})};
    EXPECT_EQ(HeatmapGridLayout::monthLabels(apart, utc, "en_US"),
              (std::map<std::size_t, std::string>{{0, "Jan"}, {3, "Feb"}}));
}

TEST(HeatmapGridLayout, WeekdayLettersStartWithTheFirstWeekday) {
    using Row = std::array<std::string, 7>;
    EXPECT_EQ(HeatmapGridLayout::weekdaySymbols(1, "en_US"), (Row{"S", "M", "T", "W", "T", "F", "S"}));
    EXPECT_EQ(HeatmapGridLayout::weekdaySymbols(2, "en_US"), (Row{"M", "T", "W", "T", "F", "S", "S"}));
    // Weekday 7 is Saturday, so index 0 is Saturday and index 1 is Sunday. The German cases show
    // that the letters follow the locale while the order follows the first weekday.
    EXPECT_EQ(HeatmapGridLayout::weekdaySymbols(7, "en_US")[0], "S");
    EXPECT_EQ(HeatmapGridLayout::weekdaySymbols(7, "de_DE")[1], "S");
    EXPECT_EQ(HeatmapGridLayout::weekdaySymbols(2, "de_DE")[0], "M");
    // A day number far outside any month gives an empty name instead of a wrong month or a
    // failure.
    EXPECT_EQ(HeatmapGridLayout::monthLabel({2026, 2, 1'000'000'000'000}, utc, "en_US"), "");
}

TEST(HeatmapDay, EqualityCoversTheLabelButIdentityIsTheDay) {
    const HeatmapDay a{{2026, 3, 1}, 2, HeatmapShade::light, true, false, false, "Sunday, March 1"};
    HeatmapDay b = a;
    b.label = "Sunday, 1 March";
    // A label reworded for another locale makes two values unequal, so a comparison notices the
    // change, while the id still matches them as the same day.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ(a.id(), "2026-03-01");
    b.label = "Sunday, March 1";
    EXPECT_EQ(a, b);
}

TEST(HeatmapGeometry, CellsStandAtTheColumnsPlaceOnAFifteenPointPitch) {
    // The arguments are cell side, gap and axis font size. The cell and gap give the pitch, 12 + 3
    // = 15, and the axis width plus one gap puts the first column at 15 + 3 = 18.
    const HeatmapGeometry g{12, 3, 11};
    EXPECT_EQ(g.axisFontSize(), 11);
    EXPECT_EQ(g.axisRowHeight(), 13);
    EXPECT_NEAR(g.cornerRadius(), 2.64, 1e-12);
    EXPECT_EQ(g.monthLabel(0).width, 36);
    EXPECT_EQ(g.axisWidth(), 15);
    EXPECT_EQ(g.pitch(), 15);
    for (std::size_t c : {0u, 1u, 25u}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(g.columnX(c), 18 + 15.0 * static_cast<double>(c));
        EXPECT_EQ(g.monthLabel(c).x, g.columnX(c));
        // Leading-aligned: the cells start at the column's place, not a cell further on.
        EXPECT_EQ(g.cell(c, 0).x, 18 + 15.0 * static_cast<double>(c));
        EXPECT_EQ(g.cell(c, 0).right(), 30 + 15.0 * static_cast<double>(c));
    }
    EXPECT_EQ(g.cell(0, 1).y - g.cell(0, 0).y, 15);
    EXPECT_EQ(g.cell(0, 0).y, 1 + 13 + 3);
    // The newest week ends exactly at the width the row reports.
    for (std::size_t n : {1u, 7u, 26u}) EXPECT_EQ(g.cell(n - 1, 6).right(), g.rowWidth(n)) << n;
    EXPECT_EQ(g.rowWidth(26), 15 * 26 + 15);
    EXPECT_EQ(g.rowWidth(0), 15);
    // Larger text grows the axis, but never past cell + 3 × gap.
    EXPECT_EQ((HeatmapGeometry{12, 3, 16.5}).axisFontSize(), 16.5);
    // The cap is 12 + 3 × 3 = 21, so a requested size of 30 is cut while 16.5 above passes
    // unchanged.
    EXPECT_EQ((HeatmapGeometry{12, 3, 30}).axisFontSize(), 21);
}

class HeatmapRender : public ::testing::Test {
protected:
    // Qt widgets cannot be constructed without an application object, so this has to run before a
    // test body creates its grid.
    void SetUp() override { testing::ensureApplication(); }

    // The lambda captures nothing, so a grid may keep it without depending on the fixture.
    static StreakHeatmapGrid::Fill heatFill() { return [](HeatmapShade s) { return EditorialHeatRamp::color(s); }; }
};

TEST_F(HeatmapRender, HalfAYearOfRealDaysDrawsWhereTheGeometrySays) {
    const auto history = testing::SampleHistory::make();
    ASSERT_EQ(history.heatmap.size(), 182u);
    ViewEnvironment env;
    env.locale = "en_US";
    StreakHeatmapGrid grid(history.heatmap, DynamicColor::fixed({0, 0, 1, 1}), 12, 3, 1, StreakHeatmapGrid::AxisType::fixed,
                           "How many dictations you made on each day", "Four shades", heatFill());
    grid.setEnvironment(env);
    grid.resize(700, grid.sizeHint().height());
    grid.show();
    // Columns start transparent and fade in. Without jumping to the end of the fade, the colours
    // read from the image below would be blended with the background.
    grid.finishAnimations();
    const HeatmapGeometry g = grid.geometry();
    const auto& columns = grid.columns();
    // Friday is the sixth row, so the first column holds 2 days. The remaining 180 fill 25 weeks
    // and leave 5 days for the last column: 1 + 25 + 1 = 27.
    ASSERT_EQ(columns.size(), 27u); // 182 days starting on a Friday with Sunday on top
    EXPECT_EQ(grid.gridRow()->accessibleName(), "How many dictations you made on each day");
    EXPECT_EQ(grid.legendGroupSpacing(), 14);
    EXPECT_EQ(grid.weekdayAxis()->accessibleName(), "Rows, S, M, T, W, T, F, S");
    // Every day's cell where the geometry puts it, labelled and hover-helped by its label.
    ASSERT_EQ(grid.dayCells().size(), 182u);
    // The cell list holds real days only, week by week and top to bottom within a week. The index
    // therefore moves on only past filled slots, and a different widget order would fail the
    // comparison.
    std::size_t i = 0;
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (std::size_t r = 0; r < 7; ++r) {
            if (!columns[c][r]) continue;
            const QWidget* cell = grid.dayCells()[i++];
            EXPECT_EQ(QRect(cell->mapTo(grid.gridRow(), QPoint(0, 0)), cell->size()),
                      QRect(static_cast<int>(g.columnX(c)), static_cast<int>(g.cell(c, r).y), 12, 12));
            EXPECT_EQ(cell->accessibleName().toStdString(), columns[c][r]->label);
        }
    const QImage image = testing::renderOverDesktop(grid);
    // The darkest shade is painted in the ramp's third colour, today carries an outline in the tint.
    const auto dark = std::find_if(history.heatmap.begin(), history.heatmap.end(),
                                   [](const HeatmapDay& d) { return d.shade == HeatmapShade::dark && !d.isInCurrentStreak; });
    // The search result is dereferenced in the loop below, so the test has to stop here if the
    // sample has no dark day outside the current streak.
    ASSERT_NE(dark, history.heatmap.end());
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (std::size_t r = 0; r < 7; ++r) {
            if (!columns[c][r]) continue;
            // Geometry coordinates are used directly as image pixels. That holds only while the
            // grid row starts at the widget's top left corner and the image has one pixel per
            // point.
            const QPoint centre(static_cast<int>(g.cell(c, r).centre().x), static_cast<int>(g.cell(c, r).centre().y));
            // Samples the middle of the cell's top edge, 6 of 12 points across and clear of the
            // rounded corners, where today's outline runs. The tint is pure blue, so the outline
            // shows in the blue channel.
            const QPoint edge(static_cast<int>(g.cell(c, r).x + 6), static_cast<int>(g.cell(c, r).y) + 0);
            if (columns[c][r]->day == dark->day) {
                EXPECT_EQ(image.pixelColor(centre).rgb(), Painting::resolve(EditorialHeatRamp::ramp()[2], env).rgb());
            }
            if (columns[c][r]->isToday) {
                EXPECT_GT(qBlue(image.pixel(edge)), 150);
            }
        }
    grid.hide();
}

// A screen reader meets the weekday axis, then week by week a group of the
// month name, where a month begins, and the week's days; the legend is one
// element.
TEST_F(HeatmapRender, AScreenReaderReadsTheAxisThenEachWeekWithItsMonthName) {
    ViewEnvironment env;
    env.locale = "en_US";
    StreakHeatmapGrid grid(daysFrom({2026, 1, 28}, {2026, 3, 10}), DynamicColor::fixed({0, 0, 1, 1}), 12, 3, 1,
                           StreakHeatmapGrid::AxisType::fixed, "grid", "Four shades", heatFill());
    grid.setEnvironment(env);
    grid.resize(700, grid.sizeHint().height());
    grid.show();
    ASSERT_EQ(grid.monthLabels(), (std::map<std::size_t, std::string>{{1, "Feb"}, {5, "Mar"}}));
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(grid.gridRow());
    ASSERT_NE(row, nullptr);
    // One child for the weekday axis and one group for each of the seven weeks. Month names sit
    // inside their week's group and do not add children here.
    ASSERT_EQ(row->childCount(), 1 + 7);
    EXPECT_EQ(row->child(0)->text(QAccessible::Name), "Rows, S, M, T, W, T, F, S");
    std::vector<std::vector<std::string>> read;
    for (int i = 1; i < row->childCount(); ++i) {
        QAccessibleInterface* week = row->child(i);
        read.emplace_back();
        for (int j = 0; j < week->childCount(); ++j)
            read.back().push_back(week->child(j)->text(QAccessible::Name).toStdString());
    }
    // Weeks start on Sunday; 1 February 2026 is one.
    std::vector<std::vector<std::string>> expected{{"2026-01-28", "2026-01-29", "2026-01-30", "2026-01-31"}};
    for (DayKey d{2026, 2, 1}; d <= DayKey{2026, 3, 10}; d = d.next(utc)) {
        if (DayKey::weekStart(utc, 1, d) == d) expected.emplace_back();
        // Placing the name just before day 1 matches a name that leads its week only because 1
        // February and 1 March 2026 are both Sundays. A range with a month beginning midweek would
        // need the name put at the front of the group.
        if (d.day == 1) expected.back().push_back(d.month == 2 ? "Feb" : "Mar");
        expected.back().push_back(d.isoString());
    }
    EXPECT_EQ(read, expected);
    QAccessibleInterface* legend = QAccessible::queryAccessibleInterface(grid.legend());
    EXPECT_EQ(legend->text(QAccessible::Name), "Four shades");
    EXPECT_EQ(legend->childCount(), 0);
    grid.hide();
}

TEST_F(HeatmapRender, ANarrowPlaceScrollsToTheLatestWeekAndStacksTheLegend) {
    const auto history = testing::SampleHistory::make();
    StreakHeatmapGrid grid(history.heatmap, DynamicColor::fixed({0, 0, 1, 1}), 12, 3, 1, StreakHeatmapGrid::AxisType::scaled,
                           "grid", "legend", heatFill());
    EXPECT_EQ(grid.legendGroupSpacing(), 10);
    grid.resize(900, 200);
    grid.show();
    EXPECT_FALSE(grid.scroller()->isScrolling());
    // Index 0 is the first legend arrangement, used when there is room. A higher index, as in the
    // narrow grid below, means a later arrangement was needed.
    EXPECT_EQ(grid.legend()->chosen(), 0);
    grid.hide();
    StreakHeatmapGrid narrow(history.heatmap, DynamicColor::fixed({0, 0, 1, 1}), 12, 3, 1,
                             StreakHeatmapGrid::AxisType::fixed, "grid", "legend", heatFill());
    narrow.resize(160, 240);
    narrow.show();
    // No events are processed after show(), so the move to the latest week has to be complete by
    // the time show() returns.
    EXPECT_TRUE(narrow.scroller()->isScrolling());
    EXPECT_GT(narrow.scroller()->maximumOffset(), 0);
    EXPECT_EQ(narrow.scroller()->offset(), narrow.scroller()->maximumOffset());
    // The latest week is in view: the grid row stands moved to the left.
    EXPECT_EQ(narrow.gridRow()->x(), -narrow.scroller()->maximumOffset());
    EXPECT_GT(narrow.legend()->chosen(), 0);
    narrow.hide();
}

// Scrolled to the latest week in a place too narrow for the half year, the
// weekday letters scroll with the weeks: they stand at the grid row's leading
// edge, out of view, every week is kept, and today's week is wholly in view.
// Tried at many widths, so the cut falls everywhere within a column.
TEST_F(HeatmapRender, AScrolledMapOpensOnTheLatestWeekWithTheLettersScrolledAway) {
    const auto history = testing::SampleHistory::make();
    ViewEnvironment env;
    env.locale = "en_US";
    env.reduceMotion = true;
    // The row is 15 × 27 + 15 = 420 points wide, so each width tried is too narrow for it. The
    // step of 7 shares no factor with the pitch of 15, and the 26 widths therefore reach every
    // offset within a column.
    for (int width = 240; width < 420; width += 7) {
        SCOPED_TRACE(width);
        StreakHeatmapGrid grid(history.heatmap, DynamicColor::fixed({0, 0, 1, 1}), 12, 3, 1,
                               StreakHeatmapGrid::AxisType::fixed, "grid", "legend", heatFill());
        grid.setEnvironment(env);
        grid.resize(width, 240);
        grid.show();
        grid.finishAnimations();
        QApplication::processEvents();
        ASSERT_TRUE(grid.scroller()->isScrolling());
        ASSERT_EQ(grid.scroller()->offset(), grid.scroller()->maximumOffset());
        EXPECT_EQ(grid.weekdayAxis()->mapTo(grid.gridRow(), QPoint(0, 0)), QPoint(0, 0));
        EXPECT_LT(grid.weekdayAxis()->mapTo(grid.scroller(), QPoint(0, 0)).x(), 0) << "scrolled away";
        // Starts false so that a missing cell for today fails the test as well as one that is cut
        // off.
        bool todayShown = false;
        for (const QWidget* cell : grid.dayCells()) {
            // This asks whether a cell was hidden, not whether it is on screen: a cell scrolled
            // out of view still counts as visible to the grid.
            EXPECT_TRUE(cell->isVisibleTo(&grid)) << cell->accessibleName().toStdString();
            if (cell->accessibleName().toStdString() != history.heatmap.back().label) continue;
            const int x = cell->mapTo(grid.scroller(), QPoint(0, 0)).x();
            todayShown = x >= 0 && x + cell->width() <= grid.scroller()->width();
        }
        EXPECT_TRUE(todayShown);
        grid.hide();
    }
}

// A map drawn anew for a new locale after it was placed opens on the latest
// week of its new row, the replaced row's scroller heard no more.
TEST_F(HeatmapRender, AMapDrawnAnewForANewLocaleOpensOnTheLatestWeek) {
    const auto history = testing::SampleHistory::make();
    ViewEnvironment env;
    env.locale = "en_US";
    env.reduceMotion = true;
    for (const bool shownFirst : {false, true}) {
        SCOPED_TRACE(shownFirst ? "drawn anew after it was shown" : "drawn anew before it was shown");
        QWidget card;
        auto* layout = new QVBoxLayout(&card);
        auto* grid = new StreakHeatmapGrid(history.heatmap, DynamicColor::fixed({0, 0, 1, 1}), 12, 3, 1,
                                           StreakHeatmapGrid::AxisType::fixed, "grid", "legend", heatFill());
        // Adding the grid to the layout makes the card its parent, so the card deletes it at the
        // end of each round.
        layout->addWidget(grid);
        if (shownFirst) {
            card.resize(300, 240);
            card.show();
            QApplication::processEvents();
        }
        // A new locale replaces the grid row and its scroller, so pointers taken from the grid
        // before this call must not be used after it. The test fetches them again below.
        grid->setEnvironment(env);
        card.resize(360, 240);
        card.show();
        QApplication::processEvents();
        // Drawing the page (a screenshot, a render) delivers what the
        // replaced parts were still owed.
        QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
        card.render(&image);
        ASSERT_TRUE(grid->scroller()->isScrolling());
        EXPECT_EQ(grid->scroller()->offset(), grid->scroller()->maximumOffset());
        const QWidget* today = grid->dayCells().back();
        const int x = today->mapTo(grid->scroller(), QPoint(0, 0)).x();
        EXPECT_GE(x, 0);
        // The card's layout may keep margins around the grid, so the limit is the scroller's own
        // width and not the card's 360.
        EXPECT_LE(x + today->width(), grid->scroller()->width());
    }
}

// A place that narrows after the grid appeared (its page laid out again)
// still shows the latest week; once the user has scrolled elsewhere, a
// change of width keeps the user's place, and scrolling back to the end
// keeps to the end again.
TEST_F(HeatmapRender, AGridThatNarrowsAfterItAppearedKeepsTheLatestWeekInView) {
    const auto history = testing::SampleHistory::make();
    StreakHeatmapGrid grid(history.heatmap, DynamicColor::fixed({0, 0, 1, 1}), 12, 3, 1,
                           StreakHeatmapGrid::AxisType::fixed, "grid", "legend", heatFill());
    grid.resize(900, 240);
    grid.show();
    ASSERT_FALSE(grid.scroller()->isScrolling());
    grid.resize(160, 240);
    QApplication::processEvents();
    // The reference is kept across the resizes below, which relies on a change of width keeping
    // the same scroller, unlike a change of locale.
    FitOrScroll& scroller = *grid.scroller();
    ASSERT_TRUE(scroller.isScrolling());
    EXPECT_EQ(scroller.offset(), scroller.maximumOffset());
    EXPECT_EQ(grid.gridRow()->x(), -scroller.maximumOffset());

    scroller.scrollTo(0);
    // At 200 points the 420-point row still scrolls, so a grid that wrongly jumped to the end
    // would show an offset above 0.
    grid.resize(200, 240);
    QApplication::processEvents();
    EXPECT_EQ(scroller.offset(), 0) << "the user's place";
    scroller.scrollTo(scroller.maximumOffset());
    // Narrowing raises the maximum offset, so merely keeping the old offset would fall short of
    // the end. The grid has to follow it again.
    grid.resize(150, 240);
    QApplication::processEvents();
    EXPECT_EQ(scroller.offset(), scroller.maximumOffset());
    grid.hide();
}

TEST_F(HeatmapRender, ColumnsFadeInOneAfterAnotherUnlessMotionIsReduced) {
    const auto history = testing::SampleHistory::make();
    StreakHeatmapGrid grid(history.heatmap, DynamicColor::fixed({0, 0, 1, 1}), 12, 3, 1, StreakHeatmapGrid::AxisType::fixed,
                           "grid", "legend", heatFill());
    EXPECT_EQ(grid.axisOpacity(), 0);
    EXPECT_EQ(grid.columnOpacity(20), 0);
    grid.show();
    EXPECT_TRUE(grid.hasAppeared());
    grid.finishAnimations();
    // Index 26 is the last of the 27 columns, the one with the longest wait before its fade.
    EXPECT_EQ(grid.columnOpacity(26), 1);
    grid.hide();
    ViewEnvironment reduced;
    reduced.reduceMotion = true;
    StreakHeatmapGrid calm(history.heatmap, DynamicColor::fixed({0, 0, 1, 1}), 12, 3, 1, StreakHeatmapGrid::AxisType::fixed,
                           "grid", "legend", heatFill());
    calm.setEnvironment(reduced);
    // With reduced motion the grid is fully opaque as soon as the environment is set, before it is
    // ever shown, because no fade will run to bring it in.
    EXPECT_EQ(calm.axisOpacity(), 1);
    EXPECT_EQ(calm.columnOpacity(0), 1);
    // The delay stops growing by index 30 at the latest, so a long history does not keep its
    // newest weeks waiting. With reduced motion there is no animation value at all, so callers
    // must test the result before reading its delay.
    EXPECT_EQ(PillMotion::cascade(30, false)->delay, 0.36);
    EXPECT_EQ(PillMotion::cascade(40, false)->delay, 0.36);
    EXPECT_FALSE(PillMotion::cascade(3, true));
    // No days: only the weekday axis.
    StreakHeatmapGrid empty({}, DynamicColor::fixed({0, 0, 1, 1}), 12, 3, 1, StreakHeatmapGrid::AxisType::fixed, "grid",
                            "legend", heatFill());
    EXPECT_TRUE(empty.columns().empty());
    // With no weeks the row keeps the 15 points of the axis, the same value the geometry gives for
    // zero columns.
    EXPECT_EQ(empty.gridRow()->sizeHint().width(), 15);
}

} // namespace
} // namespace quillotte
