/*
 * Checks the statistics drawings in two ways: models and geometry as plain numbers, widgets by
 * their state and by the pixels they paint. Most widgets get a saturated red and blue, so a
 * pixel's colour tells which part drew it. What an animated widget reports before show() is its
 * starting state; finishAnimations and seekAnimationsForTesting then move it on, so the tests need
 * not wait for a clock. MotionOnce remembers played keys beyond one view's life, so the order in
 * which views sharing a key are made and shown matters.
 */
#include "DictationUI/Charts/CategoryBarsView.h"
#include "DictationUI/Charts/GoalRingView.h"
#include "DictationUI/Charts/HalfRingGauge.h"
#include "DictationUI/Charts/ShareStampButton.h"
#include "DictationUI/Charts/WeekRingStripView.h"
#include "DictationUI/Charts/WeekSparklineView.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/MotionOnce.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "DictationUI/tests/support/SampleHistory.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace quillotte {
namespace {

using testing::ensureApplication;

// Pure channels, to match isRed and isBlue below: in most tests red is the value or the fill and
// blue the track behind it.
const DynamicColor red = DynamicColor::fixed({1, 0, 0, 1});
const DynamicColor blue = DynamicColor::fixed({0, 0, 1, 1});

// Paints the widget and its children over a ground of the caller's choice. DrawChildren alone
// leaves out the window background, so the ground shows wherever the widget draws nothing.
QImage renderOn(QWidget& widget, QColor ground = Qt::white) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (const char* dir = std::getenv("QUILLOTTE_RENDER_DIR")) {
        // The number runs on through the whole process, so the images of one run get different
        // names.
        static int count = 0;
        image.save(QString::fromUtf8(dir) + QStringLiteral("/chart-%1.png").arg(++count));
    }
    return image;
}

// The limits leave out blended edges: half red over white is about (255, 128, 128) and counts as
// neither red nor white.
bool isRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; }
bool isWhite(QRgb p) { return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245; }

// Count and share are set independently, so a test can pair values that no real history would
// give.
AppGroupShare share(AppCategory c, std::int64_t count, double s) { return {AppGroup::category(c), count, s}; }

// The rows from the top of the image down to the first row without a match,
// from the first row with one: the height of the topmost drawing.
int topmostInkHeight(const QImage& image, const std::function<bool(QRgb)>& match) {
    // Stays -1 until a row matches. The first empty row after that ends the search, so anything
    // drawn lower down is not counted; a drawing that reaches the image's bottom edge is measured
    // by the last return.
    int first = -1;
    for (int y = 0; y < image.height(); ++y) {
        bool any = false;
        for (int x = 0; x < image.width() && !any; ++x) any = match(image.pixel(x, y));
        if (any && first < 0) first = y;
        if (!any && first >= 0) return y - first;
    }
    return first < 0 ? 0 : image.height() - first;
}

// The symbol's inked height (a fifth of coverage or more) when drawn at the
// size that goes with text of `pointSize` points.
int symbolInkHeight(std::string_view name, double pointSize) {
    // The colour does not matter here, since just the alpha is read; above 51 of 255 is the fifth
    // of coverage.
    const QImage symbol = SymbolImage::render(name, SymbolImage::sizeFor(pointSize), Qt::red);
    return topmostInkHeight(symbol, [](QRgb p) { return qAlpha(p) > 51; });
}

// Each row's fraction is its share divided by the largest one: 0.5 and 0.25 give 1 and 0.5.
TEST(CategoryBarsModel, BarsAreRelativeToTheLargestShare) {
    const auto m = CategoryBarsModel::make({share(AppCategory::email, 10, 0.5), share(AppCategory::prose, 5, 0.25),
                                            {AppGroup::other(), 5, 0.25}},
                                           "en_US");
    ASSERT_EQ(m.rows.size(), 3u);
    EXPECT_EQ(m.rows[0].fraction, 1);
    EXPECT_EQ(m.rows[1].fraction, 0.5);
    EXPECT_EQ(m.rows[2].name, "Other");
    EXPECT_EQ(m.rows[1].name, "Documents");
    // A single row is its own largest, so a share of 0.3 still fills the track, while a share of 0
    // stays at 0.
    EXPECT_EQ(CategoryBarsModel::make({share(AppCategory::aiPrompt, 3, 0.3)}, "en_US").rows[0].fraction, 1);
    EXPECT_EQ(CategoryBarsModel::make({share(AppCategory::aiPrompt, 0, 0)}, "en_US").rows[0].fraction, 0);
    // With no shares the largest is taken as 1, which keeps it usable as a divisor.
    EXPECT_EQ(CategoryBarsModel::maxShare({}), 1);
    // The 4-point stub is the least width, even for a share of 0 with the first flag set. With
    // both flags off a half share stays at the stub; the second flag alone brings it to 200 × 0.5
    // = 100.
    EXPECT_EQ(CategoryBarsModel::fillWidth(200, 0, true, false), 4);
    EXPECT_EQ(CategoryBarsModel::fillWidth(200, 0.5, false, false), 4);
    EXPECT_EQ(CategoryBarsModel::fillWidth(200, 0.5, false, true), 100);
}

// While the bars grow, the spring carries each fill's width from the
// 4-point stub to its length: the same share of the way for every bar.
TEST(CategoryBarsModel, AGrowingFillIsTheSpringsShareOfTheWayFromTheStub) {
    // clang-format off
    const struct {
        // The width is 4 + (region × fraction − 4) × progress: a full bar at 0.05 is 4 + 196 ×
        // 0.05 = 13.8, a half bar at 0.5 is 4 + 96 × 0.5 = 52. A fraction of 0.01 would end at 2
        // points, under the stub, so it stays at 4.
        double region, fraction, progress, width;
    } rows[] = {
        {200, 1, 0, 4},
        {200, 1, 0.05, 13.8},
        {200, 1, 0.25, 53},
        {200, 1, 0.5, 102},
        {200, 1, 1, 200},
        {200, 1, 1.01, 201.96},  // the spring's overshoot
        {200, 0.5, 0.5, 52},
        {200, 0.5, 1, 100},
        {200, 0.01, 0.5, 4},     // a bar no longer than the stub stays the stub
        {200, 0, 1, 4},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.fraction << " at " << row.progress);
        EXPECT_NEAR(CategoryBarsModel::growingFillWidth(row.region, row.fraction, row.progress), row.width, 1e-9);
    }
}

// 0.125 is 12.5 per cent and is spoken as 13; 0.004 is 0.4 per cent and becomes 0. A count of 1
// takes the singular, and larger counts are grouped as the locale does it.
TEST(CategoryBarsModel, SpokenLabelsRoundHalvesAwayFromZero) {
    EXPECT_EQ(CategoryBarsModel::accessibilityLabel(share(AppCategory::workChat, 12, 0.42), "en_US"),
              "Work messages, 42 %, 12 dictations");
    EXPECT_EQ(CategoryBarsModel::accessibilityLabel(share(AppCategory::email, 1, 0.125), "en_US"),
              "Email, 13 %, 1 dictation");
    EXPECT_EQ(CategoryBarsModel::percentText(0.004), "0 %");
    EXPECT_EQ(CategoryBarsModel::countPhrase(1234, "en_US"), "1,234 dictations");
    EXPECT_EQ(CategoryBarsModel::make({share(AppCategory::email, 1234, 1)}, "en_US").rows[0].count, "1,234");
    // A share that is no number has no percentage to speak.
    EXPECT_EQ(CategoryBarsModel::accessibilityLabel(share(AppCategory::email, 2, std::nan("")), "en_US"),
              "Email, 2 dictations");
}

// The base of the tests that build widgets, which need an application object before the first one
// is made.
class ChartRender : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        // Forgets the keys played by earlier tests. Without it a view whose key had been used
        // would stand at its final value at once, and the checks for an empty start would depend
        // on the order of the tests.
        MotionOnce::reset();
    }
};

// Uses the sample history, so positions and widths are worked out from its shares instead of being
// written down.
TEST_F(ChartRender, CategoryBarsGrowFromAStubAndDrawFromRealShares) {
    const auto history = testing::SampleHistory::make();
    ASSERT_GE(history.shares.size(), 3u);
    CategoryBarsView bars(history.shares, red, 128);
    bars.resize(420, bars.heightForWidth(420));
    // Before it comes on screen every bar is the 4-point stub.
    EXPECT_EQ(bars.fillWidth(0), 4);
    bars.show();
    // Jumps to the end of the growth, so the widths below are the final ones.
    bars.finishAnimations();
    // The leading kind fills its track; the others are drawn in proportion.
    int largest = 0;
    // The strict comparison keeps the first of several equal shares.
    for (int i = 0; i < static_cast<int>(history.shares.size()); ++i)
        if (history.shares[static_cast<std::size_t>(i)].share > history.shares[static_cast<std::size_t>(largest)].share) largest = i;
    const QRectF region = bars.barRegion(largest);
    EXPECT_EQ(region.x(), 128 + 10);
    // At 420 points the bar has 420 − 128 − 10 − 10 − 44 = 228 points: what is left after the
    // 128-point name column, two gaps and the 44 points kept at the end.
    EXPECT_EQ(region.width(), 420 - 128 - 10 - 10 - 44);
    EXPECT_DOUBLE_EQ(bars.fillWidth(largest), region.width());
    // Any row but the leading one will do, and the assertion on the number of shares makes both
    // indices valid.
    const int other = largest == 0 ? 1 : 0;
    const double expected = region.width() * history.shares[static_cast<std::size_t>(other)].share /
                            history.shares[static_cast<std::size_t>(largest)].share;
    EXPECT_NEAR(bars.fillWidth(other), expected, 1e-9);
    const QImage image = renderOn(bars);
    // Sampled 6 pixels short of the end, to stay clear of the bar's edge; the shorter bar is
    // sampled 6 pixels on either side of its end.
    EXPECT_TRUE(isRed(image.pixel(static_cast<int>(region.right()) - 6, static_cast<int>(region.center().y()))));
    const QRectF otherBar = bars.barRegion(other);
    EXPECT_TRUE(isRed(image.pixel(static_cast<int>(otherBar.x() + bars.fillWidth(other)) - 6, static_cast<int>(otherBar.center().y()))));
    EXPECT_FALSE(isRed(image.pixel(static_cast<int>(otherBar.x() + bars.fillWidth(other)) + 6, static_cast<int>(otherBar.center().y()))));
    EXPECT_FALSE(bars.rowWidget(0)->accessibleName().isEmpty());
    bars.hide();

    ViewEnvironment reduced;
    reduced.reduceMotion = true;
    CategoryBarsView calm(history.shares, red, 128);
    calm.setEnvironment(reduced);
    calm.resize(420, 200);
    // This view has not been shown: under Reduce Motion the fill has its full width from the
    // start, with no stub to grow from.
    EXPECT_DOUBLE_EQ(calm.fillWidth(largest), calm.barRegion(largest).width());
    // At accessibility sizes each row stacks: the bar spans the row.
    ViewEnvironment large;
    large.dynamicTypeScale = 2;
    calm.setEnvironment(large);
    EXPECT_EQ(calm.barRegion(0).x(), 0);
    EXPECT_EQ(calm.barRegion(0).width(), 420);
    EXPECT_TRUE(CategoryBarsView({}, red, 128).model().rows.empty());
}

// On screen, the bars follow the gentle spring on their widths from the
// first frame: a long bar is already past the stub when the spring has
// barely moved.
TEST_F(ChartRender, CategoryBarsGrowAlongTheGentleSpringFromTheStub) {
    // Shares of 0.5 and 0.25 give fractions 1 and 0.5, so the bars end at the full region and at
    // half of it. With a region of 228 and the spring half way they would be 4 + 224 × 0.5 = 116
    // and 4 + 110 × 0.5 = 59 points wide.
    CategoryBarsView bars({share(AppCategory::email, 10, 0.5), share(AppCategory::prose, 5, 0.25)}, red, 128);
    bars.resize(420, bars.heightForWidth(420));
    bars.show();
    const double full = bars.barRegion(0).width();
    for (const double seconds : {0.02, 0.05, 0.2, 0.4}) {
        SCOPED_TRACE(seconds);
        // Puts the animation at a fixed time, which is then given to the spring itself, so both
        // sides of the comparison use the same moment.
        bars.seekAnimationsForTesting(seconds);
        const double g = PillMotion::gentleSpring.progress(seconds);
        EXPECT_NEAR(bars.fillWidth(0), 4 + (full - 4) * g, 1e-6);
        EXPECT_NEAR(bars.fillWidth(1), 4 + (full / 2 - 4) * g, 1e-6);
    }
    bars.finishAnimations();
    EXPECT_DOUBLE_EQ(bars.fillWidth(0), full);
    bars.hide();
}

// Builds consecutive days from a Monday, one for each word count. The day at index `today`, by
// default the Thursday, is marked as today and those after it as future, even if they are given
// words.
std::vector<WeekStripDay> week(std::vector<std::int64_t> words, int today = 3) {
    std::vector<WeekStripDay> days;
    DayKey d{2026, 3, 9}; // a Monday
    for (std::size_t i = 0; i < words.size(); ++i) {
        days.push_back({d, {words[i] > 0 ? 1 : 0, words[i]}, static_cast<int>(i) == today, static_cast<int>(i) > today,
                        false, false, 0});
        // There is no carry into the next month, so the dates stay real for up to 23 days, 9 to 31
        // March.
        d.day += 1;
    }
    return days;
}

// The busiest day gets the full 34 points and the others their part of it, with a least height for
// a day that has words and a thinner line for one that has none.
TEST(WeekSparklineModel, BarsScaleAgainstTheBusiestDay) {
    const auto days = week({0, 10000, 1, 0, 0, 0, 0});
    EXPECT_EQ(WeekSparklineModel::maxWords(days), 10000);
    EXPECT_EQ(WeekSparklineModel::barHeight(10000, 10000, false), 34);
    // One word of 10,000 would be 34 / 10,000 of a point, so it is raised to 4; a day without
    // words gets 1.5. The last flag gives 0 whatever the count, as in a sparkline that has yet to
    // grow.
    EXPECT_EQ(WeekSparklineModel::barHeight(1, 10000, false), 4);
    EXPECT_EQ(WeekSparklineModel::barHeight(0, 10000, false), 1.5);
    EXPECT_EQ(WeekSparklineModel::barHeight(500, 1000, true), 0);
    // A week without words has a maximum of 1, so the heights can still be divided by it.
    EXPECT_EQ(WeekSparklineModel::maxWords(week({0, 0})), 1);
    EXPECT_FALSE(WeekSparklineModel::hasWords(week({0, 0, 0})));
    // The two calls after this one each change a single flag, and either change is enough to end
    // the wait.
    EXPECT_TRUE(WeekSparklineModel::waitsToGrow(false, true, false, false));
    EXPECT_FALSE(WeekSparklineModel::waitsToGrow(false, true, false, true));
    EXPECT_FALSE(WeekSparklineModel::waitsToGrow(true, true, false, false));
    // Seven 22-point columns 6 apart fill 190 points; more days narrow the columns.
    EXPECT_EQ(WeekSparklineModel::columnWidthFor(500, 7), 22);
    // Nine columns have eight gaps of 6, so (190 − 48) / 9 is about 15.8 points each. The 500
    // points offered do not count beyond the 190.
    EXPECT_NEAR(WeekSparklineModel::columnWidthFor(500, 9), (190 - 48) / 9.0, 1e-12);
    // Column 2 starts at 2 × (22 + 6) = 56. The bar's top is at 56 − 15 − 6 − 34 = 1, which leaves
    // 21 points below it.
    EXPECT_EQ(WeekSparklineModel::barRect(2, 7, 190, 34, 15), (RectF{56, 56 - 15 - 6 - 34, 22, 34}));
}

// The summary is the total and the busiest day, and there is none at all for a week without words.
TEST(WeekSparklineModel, TheSummarySaysTheWeekAloud) {
    const Calendar calendar = Calendar::gregorian(TimeZone::utc());
    EXPECT_EQ(WeekSparklineModel::spokenSummary(week({0, 0, 0}), calendar, "en_US"), std::nullopt);
    // 120 + 530 + 530 + 4 = 1,184. Tuesday and Wednesday tie at 530 and the earlier one is named.
    EXPECT_EQ(WeekSparklineModel::spokenSummary(week({120, 530, 530, 4, 0, 0, 0}), calendar, "en_US"),
              "This week, 1,184 words. Busiest day Tuesday, 530 words.");
    // The busiest day is at index 3, which week() marks as today, so it is called "today" and not
    // by its weekday. A single word takes the singular in both places.
    EXPECT_EQ(WeekSparklineModel::spokenSummary(week({0, 0, 0, 1}), calendar, "en_US"),
              "This week, 1 word. Busiest day today, 1 word.");
    auto undated = week({0, 7});
    // A day number that fits no calendar has no weekday to name: the busiest-day sentence is
    // dropped and the total of 7 stays.
    undated[1].day = DayKey{2026, 2, 1'000'000'000'000};
    EXPECT_EQ(WeekSparklineModel::spokenSummary(undated, calendar, "en_US"), "This week, 7 words.");
}

// Two sparklines over the same days: showing the first uses up the growth, so the second has its
// heights before it is shown.
TEST_F(ChartRender, TheFirstSparklineGrowsOnceAndLaterOnesStandAtOnce) {
    const auto history = testing::SampleHistory::make();
    WeekSparklineView first(history.facts.weekStrip);
    first.resize(first.sizeHint());
    EXPECT_EQ(first.barHeight(0), 0);
    first.show();
    // True as soon as the view is shown, before the growth has been run to its end.
    EXPECT_TRUE(first.hasGrown());
    first.finishAnimations();
    const auto max = WeekSparklineModel::maxWords(history.facts.weekStrip);
    for (int i = 0; i < 7; ++i) {
        const auto words = history.facts.weekStrip[static_cast<std::size_t>(i)].totals.words;
        // The view's heights must be the model's for the same words and maximum, including the
        // 1.5-point line of a day without words.
        EXPECT_DOUBLE_EQ(first.barHeight(i), WeekSparklineModel::barHeight(words, max, false)) << i;
    }
    EXPECT_EQ(first.size(), QSize(190, 56));
    const QImage image = renderOn(first);
    EXPECT_FALSE(isWhite(image.pixel(static_cast<int>(first.barRect(3).center().x()), static_cast<int>(first.barRect(3).bottom()) - 1)));
    first.hide();
    WeekSparklineView second(history.facts.weekStrip);
    // Not shown yet, unlike the first view, which reported 0 at this point.
    EXPECT_GT(second.barHeight(3), 0);
}

// Values below 0 and no number at all become 0, values above 1 become 1. Rounding to whole per
// cents is for speech alone: 0.125 is spoken as 13 but drawn as 0.125.
TEST(GoalRingModel, FractionsClampAndSpeakAsWholePercents) {
    struct Row {
        double fraction;
        const char* spoken;
        double clamped;
    };
    const Row rows[] = {{-0.5, "0 per cent of today's goal", 0},   {1.7, "100 per cent of today's goal", 1},
                        {std::nan(""), "0 per cent of today's goal", 0}, {0.125, "13 per cent of today's goal", 0.125},
                        {0.994, "99 per cent of today's goal", 0.994}, {0.005, "1 per cent of today's goal", 0.005},
                        {0.874, "87 per cent of today's goal", 0.874}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fraction);
        EXPECT_EQ(GoalRingModel::accessibilityValue(row.fraction), row.spoken);
        EXPECT_EQ(GoalRingModel::clamped(row.fraction), row.clamped);
    }
    // With the three flags off the ring is still empty; either of the last two on its own brings
    // it to its value.
    EXPECT_EQ(GoalRingModel::shownFraction(0.6, false, false, false), 0);
    EXPECT_EQ(GoalRingModel::shownFraction(0.6, false, false, true), 0.6);
    EXPECT_EQ(GoalRingModel::shownFraction(0.6, false, true, false), 0.6);
}

// The red pixels along a ray from the centre at a clock angle (degrees from twelve, clockwise).
std::pair<double, double> strokeAlong(const QImage& image, QPointF centre, double degrees, bool (*match)(QRgb)) {
    // The angle counts from twelve, so x takes the sine and y the cosine, subtracted because image
    // rows run downwards: 90 degrees points right, 270 left.
    const double a = degrees * std::numbers::pi / 180;
    double first = -1, last = -1;
    // Quarter-pixel steps keep the ray from skipping pixels. The result is the first and last
    // matching radius, with gaps between them unnoticed, or -1 for both when nothing matches.
    for (double r = 0; r < image.width(); r += 0.25) {
        const int x = static_cast<int>(std::floor(centre.x() + std::sin(a) * r));
        const int y = static_cast<int>(std::floor(centre.y() - std::cos(a) * r));
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) break;
        if (match(image.pixel(x, y))) {
            if (first < 0) first = r;
            last = r;
        }
    }
    return {first, last};
}

// A ring without a key comes first, then two that share a key, where the second stands at its
// value because the first has played.
TEST_F(ChartRender, TheGoalRingStrokeIsCentredOnItsOutline) {
    const auto history = testing::SampleHistory::make();
    const double fraction = history.facts.streak.todayFraction();
    // Keeps the value well away from 0, so that the later checks can tell an empty ring from a
    // filled one.
    ASSERT_GT(fraction, 0.3);
    GoalRingView ring(0.5, 72, 8, red, blue, std::nullopt);
    ring.resize(ring.sizeHint());
    // The stroke lies half outside the 72-point outline, so the widget is 72 + 8 = 80 points wide
    // and the outline is inset by 4.
    EXPECT_EQ(ring.size(), QSize(80, 80));
    EXPECT_EQ(ring.frame(), QRectF(4, 4, 72, 72));
    // Without a key the arc grows on every appearance, from empty.
    EXPECT_EQ(ring.shownFraction(), 0);
    ring.show();
    ring.finishAnimations();
    EXPECT_EQ(ring.shownFraction(), 0.5);
    const QImage image = renderOn(ring);
    const QPointF centre(40, 40);
    // The arc at three o'clock, the track at nine: both span radius 32 to 40.
    const auto [arcIn, arcOut] = strokeAlong(image, centre, 90, isRed);
    // The outline's radius is 36 and half the stroke is 4, which gives 36 − 4 = 32 and 36 + 4 =
    // 40; a pixel either way is allowed for smoothed edges.
    EXPECT_NEAR(arcIn, 32, 1);
    EXPECT_NEAR(arcOut, 40, 1);
    const auto [trackIn, trackOut] = strokeAlong(image, centre, 270, isBlue);
    EXPECT_NEAR(trackIn, 32, 1);
    EXPECT_NEAR(trackOut, 40, 1);
    // Half the goal ends the arc at 180 degrees, so at 250 there is just track.
    EXPECT_EQ(strokeAlong(image, centre, 250, isRed).first, -1);
    ring.hide();

    GoalRingView keyed(fraction, 72, 8, red, blue, std::string(MotionOnce::homeGoalRing));
    EXPECT_EQ(keyed.shownFraction(), 0);
    keyed.show();
    keyed.finishAnimations();
    EXPECT_DOUBLE_EQ(keyed.shownFraction(), fraction);
    keyed.hide();
    GoalRingView again(fraction, 72, 8, red, blue, std::string(MotionOnce::homeGoalRing));
    // Read before any show(): the key was played by the previous view, so this one has nothing
    // left to animate.
    EXPECT_DOUBLE_EQ(again.shownFraction(), fraction);
}

// The middle holds a count while the goal is open and a check mark on a filled disc once it is
// met; a ring given no count has an empty text.
TEST_F(ChartRender, TheGoalRingShowsTheCountOrTheDisc) {
    ViewEnvironment env;
    env.locale = "en_US";
    GoalRing ring(0.4, 1234, false, red, std::nullopt);
    ring.setEnvironment(env);
    EXPECT_EQ(ring.numberText(), "1,234");
    EXPECT_EQ(GoalRing(0.4, std::nullopt, false, red, std::nullopt).numberText(), "");
    GoalRing met(0.6, 3, true, red, std::string(MotionOnce::homeGoalRing));
    met.resize(met.sizeHint());
    met.show();
    met.finishAnimations();
    EXPECT_EQ(met.metProgress(), 1);
    // A ring that first shows as the disc leaves its key to play later.
    EXPECT_TRUE(MotionOnce::shouldPlay(MotionOnce::homeGoalRing, false));
    const QImage image = renderOn(met);
    const QColor brand = Painting::resolve(ColorToken::brandFill, {});
    // Left of the middle, on the disc but clear of the check mark.
    const QColor centreLeft = image.pixelColor(12, 40);
    EXPECT_EQ(centreLeft.rgb(), brand.rgb());
    // The check mark stands beside 22-point text: the symbol's size for it.
    EXPECT_EQ(Painting::resolve(ColorToken::onBrand, {}).rgb(), QColor(Qt::white).rgb());
    // White over the disc at a fifth of coverage or more (the disc alone is far darker).
    const auto isCheck = [gray = qGray(brand.rgb())](QRgb p) { return qGray(p) > gray + (255 - gray) / 5; };
    // Drawn over black, because a white ground around the disc would pass for the check mark. Both
    // heights count from a fifth of coverage, so they can be compared to within a pixel.
    EXPECT_NEAR(topmostInkHeight(renderOn(met, Qt::black), isCheck),
                symbolInkHeight("checkmark", GoalRingModel::checkSize), 1);
    // Withdrawing the met state takes the progress back to 0, so the disc is not final.
    met.setValues(0.6, 3, false);
    met.finishAnimations();
    EXPECT_EQ(met.metProgress(), 0);
    met.hide();
}

// A goal raised after it was met brings the ring back in place of the disc
// as a new drawing: without a key it grows from empty again; a ring whose
// key has played, or under Reduce Motion, shows its value at once.
TEST_F(ChartRender, TheRingThatComesBackAfterTheDiscGrowsAgainWithoutAKey) {
    // startsAt is the fraction the ring shows right after it has replaced the disc, before any
    // animation has run; 0.5 is the new value itself.
    const struct {
        const char* name;
        std::optional<std::string> key;
        bool reduceMotion;
        double startsAt;
    } rows[] = {
        {"no key", std::nullopt, false, 0},
        {"a key that has played", std::string("tests.goalRing"), false, 0.5},
        {"no key, Reduce Motion", std::nullopt, true, 0.5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The fixture clears the record just once for the whole test, so each row clears it again
        // and starts with no key played.
        MotionOnce::reset();
        ViewEnvironment env;
        env.reduceMotion = row.reduceMotion;
        GoalRing ring(0.8, 4, false, red, row.key);
        // Set before the first show, so that Reduce Motion already holds for the first drawing.
        propagateEnvironment(&ring, env);
        ring.resize(ring.sizeHint());
        ring.show();
        ring.finishAnimations();
        ASSERT_DOUBLE_EQ(ring.ring()->shownFraction(), 0.8);
        // Meeting the goal puts the disc in the ring's place, which is the state the next step has
        // to come back from.
        ring.setValues(1, 5, true);
        ring.finishAnimations();
        ASSERT_EQ(ring.metProgress(), 1);

        ring.setValues(0.5, 5, false);
        // Must be read before finishAnimations, after which all three rows show 0.5 and could not
        // be told apart.
        EXPECT_DOUBLE_EQ(ring.ring()->shownFraction(), row.startsAt);
        EXPECT_TRUE(ring.ring()->hasDrawn()) << "it has come on screen again";
        ring.finishAnimations();
        EXPECT_DOUBLE_EQ(ring.ring()->shownFraction(), 0.5);
        EXPECT_EQ(ring.metProgress(), 0);
        ring.hide();
    }
}

// The ring, its count, the half-ring gauge, the persona mark and the week
// sparkline are drawings: a screen reader meets none of them, only what
// stands beside.
TEST_F(ChartRender, TheGaugesAndMarksAreNoElements) {
    // The widgets made below become children of this one when they are added to its layout, so it
    // deletes them at the end of the test.
    QWidget screen;
    auto* column = new QVBoxLayout(&screen);
    auto* goal = new GoalRing(0.4, 12, false, red, std::nullopt);
    auto* drawing = new GoalRingView(0.4, 24, 3, red, blue, std::nullopt);
    auto* gauge = new HalfRingGauge(0.5, 0.25, 9, red, blue);
    auto* mark = new PersonaMark("waveform", "sparkles", red, 96, 0);
    auto* sparkline = new WeekSparklineView(week({120, 0, 300, 80, 0, 0, 0}));
    auto* beside = new TextBlock(QStringLiteral("Today"), TextStyle{});
    for (QWidget* widget : std::initializer_list<QWidget*>{goal, drawing, gauge, mark, sparkline, beside})
        column->addWidget(widget);
    screen.show();
    // Collected once the window is shown, and then searched for each drawing by its address.
    const std::vector<QObject*> elements = testing::accessibleElements(&screen);
    const auto isElement = [&](QObject* object) {
        return std::find(elements.begin(), elements.end(), object) != elements.end();
    };
    const struct {
        const char* name;
        QObject* object;
    } drawings[] = {
        {"goal ring", goal},           {"its ring drawing", goal->ring()}, {"its count", goal->numberBlock()},
        {"ring drawing", drawing},     {"half-ring gauge", gauge},         {"persona mark", mark},
        {"week sparkline", sparkline},
    };
    for (const auto& row : drawings) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(isElement(row.object));
    }
    // Shows that the search does find elements; an empty list would pass all the checks above.
    EXPECT_TRUE(isElement(beside)) << "the text beside them is still read";
    screen.hide();
}

// The middle count is drawn in the ring's centre; a new count rolls its
// changed digits in, while a count that comes or goes just shows.
TEST_F(ChartRender, TheGoalRingsCountStandsInItsMiddleAndRollsToANewValue) {
    ViewEnvironment env;
    env.locale = "en_US";
    // The fraction is 0 so that no red arc is drawn: by qGray pure red is about 87 and would count
    // as dark.
    GoalRing ring(0, 11, false, red, std::nullopt);
    ring.setEnvironment(env);
    ring.resize(ring.sizeHint());
    ring.show();
    ring.finishAnimations();
    const QImage image = renderOn(ring);
    int inkInMiddle = 0;
    // A window of 24 by 20 pixels around the centre at (40, 40); each dark pixel in it adds one.
    for (int y = 30; y < 50; ++y)
        for (int x = 28; x < 52; ++x) inkInMiddle += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(inkInMiddle, 10) << "the count is drawn in the middle";

    ring.setValues(0.2, 12, false);
    // Read right after the change: both texts are held while the digits roll, the old one as
    // previousText.
    EXPECT_TRUE(ring.numberBlock()->isChanging());
    EXPECT_EQ(ring.numberBlock()->previousText(), "11");
    EXPECT_EQ(ring.numberBlock()->text(), "12");
    ring.finishAnimations();
    EXPECT_FALSE(ring.numberBlock()->isChanging());

    ring.setValues(0.2, std::nullopt, false);
    // isVisible also needs the ring itself to be on screen, so the ring is hidden only after these
    // checks.
    EXPECT_FALSE(ring.numberBlock()->isVisible());
    ring.setValues(0.2, 5, false);
    EXPECT_TRUE(ring.numberBlock()->isVisible());
    EXPECT_FALSE(ring.numberBlock()->isChanging()) << "a count that comes back shows without a roll";
    ring.hide();
}

// The half ring stands on the lower edge of its frame, and its stroke of 9 is centred on the arc:
// centre and radius are both 100 − 4.5 = 95.5.
TEST(HalfRingGeometry, CentreRadiusAndMarkerFollowTheFrame) {
    const auto g = HalfRingGeometry::make(200, 100, 9);
    EXPECT_EQ(g.centre, (PointF{100, 95.5}));
    EXPECT_EQ(g.radius, 95.5);
    // The frame is twice as wide as high, so a height of 100 uses 200 of the 300 points offered.
    EXPECT_EQ(HalfRingGeometry::fitted(300, 100), (SizeF{200, 100}));
    // The angle is 180 + 180 × value, so a half gives 270, the top. 1.4 is held to 1 and gives
    // 360; a value that is no number counts as 0.
    EXPECT_EQ(HalfRingGeometry::angleFor(0.5), 270);
    EXPECT_EQ(HalfRingGeometry::angleFor(1.4), 360);
    EXPECT_EQ(HalfRingGeometry::angleFor(std::nan("")), 180);
    // Half way the arc ends at the top; its outer edge is 4.5 points above the frame.
    const PointF top = g.pointAt(270, g.radius);
    EXPECT_NEAR(top.x, 100, 1e-9);
    EXPECT_NEAR(top.y - 4.5, -4.5, 1e-9);
    const auto [from, to] = g.markerLine(0);
    // The marker reaches 8.1 points, nine tenths of the stroke of 9, to either side of the arc: at
    // 0 it runs from x = 12.6 to x = −3.6, beyond the frame.
    EXPECT_NEAR(from.x, 100 - (95.5 - 8.1), 1e-9);
    EXPECT_NEAR(to.x, 100 - (95.5 + 8.1), 1e-9);
    // A value of 2 is held to 1, which puts the outer end at 100 + 95.5 + 8.1 = 203.6.
    EXPECT_NEAR(g.markerLine(2).second.x, 100 + 95.5 + 8.1, 1e-9);
}

// Draws the geometry checked above in a real widget and measures the stroke on both sides of the
// value's end.
TEST_F(ChartRender, TheHalfRingDrawsAroundItsCentre) {
    HalfRingGauge gauge(0.5, 0.25, 9, red, blue);
    gauge.resize(200, gauge.heightForWidth(200));
    // The frame starts 4.5 points down, leaving room for the outer half of the stroke at the top;
    // that moves the centre from 95.5 to 100.
    EXPECT_EQ(gauge.frame(), QRectF(0, 4.5, 200, 100));
    const auto g = gauge.geometry();
    EXPECT_EQ(g.centre, (PointF{100, 100}));
    EXPECT_EQ(gauge.shownValue(), 0);
    gauge.show();
    gauge.finishAnimations();
    EXPECT_EQ(gauge.shownValue(), 0.5);
    const QImage image = renderOn(gauge);
    const QPointF centre(100, 100);
    // The value arc from nine o'clock up to twelve (the tick stands at 315); the track beyond.
    const auto [arcIn, arcOut] = strokeAlong(image, centre, 290, isRed);
    // strokeAlong counts from twelve o'clock, unlike the gauge's own angles: 290 lies between nine
    // o'clock and twelve, inside the half that is filled, and 45 lies past it.
    EXPECT_NEAR(arcIn, 95.5 - 4.5, 1);
    EXPECT_NEAR(arcOut, 95.5 + 4.5, 1);
    const auto [trackIn, trackOut] = strokeAlong(image, centre, 45, isBlue);
    EXPECT_NEAR(trackIn, 95.5 - 4.5, 1);
    EXPECT_NEAR(trackOut, 95.5 + 4.5, 1);
    gauge.hide();
}

// Goes through the future day, the rest day and today. Which ring is drawn depends on the day's
// flags, and how much of the arc on whether the draw-in is still to come.
TEST(WeekRingStripModel, EachDayDrawsItsKindOfRing) {
    using Kind = WeekRingStripModel::RingKind;
    using Style = WeekRingStripModel::FutureStyle;
    WeekStripDay future{{2026, 3, 14}, {}, false, true, true, true, 0.5};
    auto r = WeekRingStripModel::ring(future, 24, Style::faintDot, true, false, false, false);
    EXPECT_EQ(r.kind, Kind::faintDot);
    EXPECT_EQ(r.dotDiameter, 4);
    EXPECT_EQ(r.opacity, 0.55);
    // The dot is 0.16 of the diameter but at least 4 points: 40 gives 6.4, while 24 would give
    // 3.84 and is raised to 4.
    EXPECT_NEAR(WeekRingStripModel::ring(future, 40, Style::faintDot, true, false, false, false).dotDiameter, 6.4, 1e-12);
    EXPECT_EQ(WeekRingStripModel::ring(future, 24, Style::dashedRing, true, false, false, false).dash,
              (std::array<double, 2>{2, 3}));
    WeekStripDay rest{{2026, 3, 10}, {}, false, false, true, true, 1};
    r = WeekRingStripModel::ring(rest, 24, Style::dashedRing, true, false, false, false);
    EXPECT_EQ(r.kind, Kind::restDay);
    // No check mark, although the day's fraction is a full 1.
    EXPECT_FALSE(r.showsCheckmark);
    EXPECT_EQ(r.dash, (std::array<double, 2>{4, 3}));
    WeekStripDay today{{2026, 3, 12}, {}, true, false, true, false, 1};
    r = WeekRingStripModel::ring(today, 24, Style::dashedRing, false, true, false, false);
    EXPECT_EQ(r.lineWidth, 4);
    // The arc waits at 0 while the check mark is already part of the ring.
    EXPECT_EQ(r.arcEnd, 0);
    EXPECT_TRUE(r.showsCheckmark);
    // The mark is 0.38 of the diameter: 24 × 0.38 = 9.12.
    EXPECT_NEAR(r.checkmarkSize, 9.12, 1e-12);
    // The arc is held at 0 just by the second flag without the third: setting the third or
    // clearing the second gives the full arc.
    EXPECT_EQ(WeekRingStripModel::ring(today, 24, Style::dashedRing, false, true, true, false).arcEnd, 1);
    EXPECT_EQ(WeekRingStripModel::ring(today, 24, Style::dashedRing, false, false, false, false).arcEnd, 1);
    EXPECT_EQ(WeekRingStripModel::drawInDelay(6), 0.18);
    const Calendar calendar = Calendar::gregorian(TimeZone::utc());
    // 12 March 2026 is a Thursday and 10 March a Tuesday, so both letters are "T". Today's is
    // emphasised at full opacity; another day's is at 0.75 unless the flag raises it to 1.
    EXPECT_EQ(WeekRingStripModel::letter(today, false, calendar, "en_US"), (WeekRingStripModel::Letter{"T", true, 1}));
    EXPECT_EQ(WeekRingStripModel::letter(rest, false, calendar, "en_US").opacity, 0.75);
    EXPECT_EQ(WeekRingStripModel::letter(rest, true, calendar, "en_US").opacity, 1);
    // A date outside the calendar has an empty letter.
    EXPECT_EQ(WeekRingStripModel::weekdayLetter({2026, 2, 1'000'000'000'000}, calendar, "en_US"), "");
}

// The first strip draws in from empty and uses up its key; the second, with the same key, has its
// arcs before it is shown.
TEST_F(ChartRender, TheWeekRingsDrawInOncePerKeyFromRealDays) {
    const auto history = testing::SampleHistory::make();
    auto label = [](const WeekStripDay& d) { return d.day.isoString(); };
    WeekRingStripView first(history.facts.weekStrip, red, blue, 24, WeekRingStripModel::FutureStyle::dashedRing, label,
                            std::string(MotionOnce::insightsWeekRings));
    first.resize(7 * 40, first.sizeHint().height());
    const int todayIndex = 3; // Thursday of a Monday-first week
    // The sample must have today at this place, since the code below takes day 5 to lie in the
    // future.
    ASSERT_TRUE(history.facts.weekStrip[todayIndex].isToday);
    EXPECT_EQ(first.shownArcEnd(0), 0);
    first.show();
    first.finishAnimations();
    EXPECT_DOUBLE_EQ(first.shownArcEnd(0), history.facts.weekStrip[0].fraction);
    EXPECT_EQ(first.cell(2)->accessibleName(), QString::fromStdString(history.facts.weekStrip[2].day.isoString()));
    // Seven days over 280 points give cells of 40, so a 24-point ring starts at (40 − 24) / 2 = 8.
    EXPECT_EQ(first.ringFrame(0), QRectF(8, 2, 24, 24));
    const QImage image = renderOn(first);
    // A future day is dimmed: its dashed track is not the full blue.
    const QRectF future = first.ringFrame(5);
    // Looks through the whole frame and 2 pixels around it, so that the outer part of the stroke
    // is covered too.
    bool anyFullBlue = false;
    for (int y = static_cast<int>(future.top()) - 2; y < future.bottom() + 2; ++y)
        for (int x = static_cast<int>(future.left()) - 2; x < future.right() + 2; ++x) anyFullBlue |= isBlue(image.pixel(x, y));
    EXPECT_FALSE(anyFullBlue);
    first.hide();
    WeekRingStripView second(history.facts.weekStrip, red, blue, 24, WeekRingStripModel::FutureStyle::dashedRing, label,
                             std::string(MotionOnce::insightsWeekRings));
    EXPECT_DOUBLE_EQ(second.shownArcEnd(0), history.facts.weekStrip[0].fraction);
}

// Like week(), but with fractions instead of words: the first day is today, none lies in the
// future, and the dates must stay within March.
std::vector<WeekStripDay> weekFrom(int firstDay, std::vector<double> fractions) {
    std::vector<WeekStripDay> days;
    for (std::size_t i = 0; i < fractions.size(); ++i)
        days.push_back({{2026, 3, firstDay + static_cast<int>(i)}, {}, i == 0, false, false, false, fractions[i]});
    return days;
}

// The letter's ink starts where a letter set 6 points under the ring's frame
// starts, and the strip is the strokes' room, the ring, the gap and the
// letter, nothing more.
TEST_F(ChartRender, TheWeekRingLetterStandsSixPointsUnderItsRing) {
    WeekRingStripView strip(weekFrom(9, {0.5, 0.5, 0.5}), red, blue, 24, WeekRingStripModel::FutureStyle::dashedRing,
                            nullptr, std::nullopt);
    const QFontMetricsF regular(Fonts::systemFont(WeekRingStripModel::letterSize));
    // The font's height is rarely a whole number, so the sum is rounded up to keep the letter from
    // being cut.
    EXPECT_EQ(strip.sizeHint().height(),
              static_cast<int>(std::ceil(WeekRingStripView::strokeRoom + 24 + 6 + regular.height())));
    strip.resize(3 * 40, strip.sizeHint().height());
    const QImage image = renderOn(strip);
    // The second day (a Tuesday, "T", regular): the first dark row under its ring.
    const QRectF frame = strip.ringFrame(1);
    int inkTop = -1;
    // Starts 3 pixels below the frame, past the part of the ring's stroke that lies outside it.
    for (int y = static_cast<int>(frame.bottom()) + 3; y < image.height() && inkTop < 0; ++y)
        for (int x = static_cast<int>(frame.left()); x < frame.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // All three channels must be dark, so neither the red nor the blue of a ring can be
            // taken for the letter.
            if (qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128) {
                inkTop = y;
                break;
            }
        }
    // The tight rectangle is measured from the baseline and its top is negative; added to the
    // ascent it gives the blank above the letter's ink.
    const double expected = frame.bottom() + 6 + regular.ascent() + regular.tightBoundingRect("T").top();
    EXPECT_NEAR(inkTop, expected, 1.0);
}

// A cell belongs to its day: a new week's rings show their own values at
// once instead of springing from the days they replace; a day that stays
// keeps its cell and springs to its new value.
TEST_F(ChartRender, WeekRingCellsFollowTheirDaysNotTheirPlaces) {
    WeekRingStripView strip(weekFrom(2, {1, 1, 1}), red, blue, 24, WeekRingStripModel::FutureStyle::dashedRing, nullptr,
                            std::nullopt);
    strip.resize(3 * 40, strip.sizeHint().height());
    strip.show();
    strip.finishAnimations();
    // 9 to 11 March share no day with 2 to 4 March, so all three cells are new. The values are
    // read without finishing any animation.
    strip.setDays(weekFrom(9, {0.2, 0.4, 0.6}));
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(strip.shownArcEnd(i), 0.2 * (i + 1)) << i;
    QWidget* tuesday = strip.cell(1);
    auto changed = weekFrom(9, {0.2, 0.9, 0.6});
    strip.setDays(changed);
    // The same address means that the cell was kept, not made again for the same date.
    EXPECT_EQ(strip.cell(1), tuesday);
    EXPECT_DOUBLE_EQ(strip.shownArcEnd(1), 0.4) << "a kept day springs from its old value";
    strip.finishAnimations();
    EXPECT_DOUBLE_EQ(strip.shownArcEnd(1), 0.9);
    // The same days one place on: each keeps its cell.
    strip.setDays({changed[1], changed[2]});
    // 10 March moves from place 1 to place 0 and takes its cell along, together with the value it
    // had reached.
    EXPECT_EQ(strip.cell(0), tuesday);
    EXPECT_DOUBLE_EQ(strip.shownArcEnd(0), 0.9);
}

// With the flag set the sizes grow with the diameter, the symbol at 0.3 of it; without it they are
// 17 and 10 even at 100 points.
TEST(StampMetrics, SizesFollowTheDiameterOrStayFixed) {
    EXPECT_NEAR(StampMetrics::symbolSize(60, true), 18, 1e-12);
    EXPECT_EQ(StampMetrics::wordSize(60, true), 10);
    EXPECT_NEAR(StampMetrics::symbolSize(100, true), 30, 1e-12);
    EXPECT_EQ(StampMetrics::wordSize(100, true), 16);
    EXPECT_EQ(StampMetrics::symbolSize(100, false), 17);
    EXPECT_EQ(StampMetrics::wordSize(100, false), 10);
    EXPECT_EQ(StampMetrics::pressedScale(true, false), 0.92);
    // Reduce Motion stops the shrinking; the dimming takes no such flag and still answers the
    // press.
    EXPECT_EQ(StampMetrics::pressedScale(true, true), 1);
    EXPECT_EQ(StampMetrics::pressedOpacity(true), 0.85);
    const auto p = PersonaMetrics::make(96);
    // All parts are shares of the size 96: the frame 1.04, the badge 0.36, its offset 0.02, the
    // two symbols 0.44 and 0.16.
    EXPECT_NEAR(p.frame, 99.84, 1e-9);
    EXPECT_NEAR(p.badge, 34.56, 1e-9);
    EXPECT_NEAR(p.badgeOffset, 1.92, 1e-9);
    EXPECT_NEAR(p.primarySymbol, 42.24, 1e-9);
    EXPECT_NEAR(p.secondarySymbol, 15.36, 1e-9);
}

TEST_F(ChartRender, OnlyTheStampsCircleTakesClicks) {
    ShareStampButton stamp(red, blue, "Share your streak", 60, 0, 0.8, true);
    stamp.resize(stamp.sizeHint());
    int clicks = 0;
    QObject::connect(&stamp, &QAbstractButton::clicked, [&] { ++clicks; });
    // The point is inside the square widget but about 40 points from the centre at (30, 30),
    // outside the circle's radius of 30.
    QTest::mouseClick(&stamp, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(&stamp, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(stamp.accessibleName(), "Share your streak");
    ViewEnvironment reduced;
    reduced.reduceMotion = true;
    stamp.setEnvironment(reduced);
    QTest::mousePress(&stamp, Qt::LeftButton, {}, QPoint(30, 30));
    // Read with no animation step in between: under Reduce Motion the scale stays at 1 and the
    // opacity is at its pressed value at once.
    EXPECT_EQ(stamp.pressScale(), 1);
    EXPECT_EQ(stamp.pressOpacity(), 0.85);
    QTest::mouseRelease(&stamp, Qt::LeftButton, {}, QPoint(30, 30));
    // The ring is drawn 2 points inside the rim, in the mark tint.
    const QImage image = renderOn(stamp);
    EXPECT_TRUE(qBlue(image.pixel(30, 3)) > qRed(image.pixel(30, 3)));
    // The pixel at the very rim stays white, so the ring is set in from the edge.
    EXPECT_TRUE(isWhite(image.pixel(30, 0)));
    // The share symbol stands beside 18-point text (0.3 of 60): the symbol's size for it.
    const auto reddish = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 204 && qBlue(p) < 204; };
    // Red at a fifth of coverage over white leaves 255 × 0.8 = 204 in green and blue, the same
    // limit that symbolInkHeight sets by alpha.
    EXPECT_NEAR(topmostInkHeight(image, reddish), symbolInkHeight("square.and.arrow.up", 18), 1);
}

// The press dims the stamp along the spring that shrinks it, in step with
// the scale, and back on release; never a jump to 0.85.
TEST_F(ChartRender, AStampsPressDimsItAlongTheSpringThatShrinksIt) {
    ShareStampButton stamp(red, blue, "Share your streak", 60, 0, 0.8, true);
    stamp.resize(stamp.sizeHint());
    QTest::mousePress(&stamp, Qt::LeftButton, {}, QPoint(30, 30));
    // Nothing has moved yet at the moment of the press.
    EXPECT_EQ(stamp.pressOpacity(), 1);
    for (const double seconds : {0.03, 0.08}) {
        SCOPED_TRACE(seconds);
        stamp.seekAnimationsForTesting(seconds);
        // Both values are turned into a share of their own way: an opacity of 0.925 and a scale of
        // 0.96 are each half way, so the two can be compared directly.
        const double dimmed = (1 - stamp.pressOpacity()) / (1 - 0.85);
        const double shrunk = (1 - stamp.pressScale()) / (1 - 0.92);
        EXPECT_GT(dimmed, 0.05);
        EXPECT_LT(dimmed, 0.95);
        EXPECT_NEAR(dimmed, shrunk, 1e-6);
    }
    stamp.finishAnimations();
    EXPECT_DOUBLE_EQ(stamp.pressOpacity(), 0.85);
    QTest::mouseRelease(&stamp, Qt::LeftButton, {}, QPoint(30, 30));
    // The release starts from the dimmed value and does not jump back; the next steps follow it up
    // to 1.
    EXPECT_DOUBLE_EQ(stamp.pressOpacity(), 0.85);
    stamp.seekAnimationsForTesting(0.05);
    EXPECT_GT(stamp.pressOpacity(), 0.85);
    EXPECT_LT(stamp.pressOpacity(), 1);
    stamp.finishAnimations();
    EXPECT_DOUBLE_EQ(stamp.pressOpacity(), 1);
}

// The number passed to setBounce is a trigger: a value different from the last one starts a
// bounce, its size does not matter.
TEST_F(ChartRender, ThePersonaMarkBouncesOnEveryChangeOnly) {
    PersonaMark mark("waveform", "sparkles", red, 96, 3);
    // The frame is 96 × 1.04 = 99.84 points, rounded up to whole ones.
    EXPECT_EQ(mark.sizeHint(), QSize(100, 100));
    EXPECT_FALSE(mark.isBouncing());
    // The value given at construction counts as already seen, so repeating it does nothing.
    mark.setBounce(3);
    EXPECT_FALSE(mark.isBouncing());
    mark.setBounce(4);
    EXPECT_TRUE(mark.isBouncing());
    mark.finishAnimations();
    EXPECT_EQ(mark.symbolScale(), 1);
    ViewEnvironment reduced;
    reduced.reduceMotion = true;
    mark.setEnvironment(reduced);
    mark.setBounce(5);
    // The value did change, from 4 to 5, but Reduce Motion keeps the mark still.
    EXPECT_FALSE(mark.isBouncing());
}

} // namespace
} // namespace quillotte
