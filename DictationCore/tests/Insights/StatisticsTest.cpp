/*
 * Checks the figures worked out from dictation sessions: counts, medians, runs of days, percentage
 * changes, heatmap shades, and when two summary records are equal. Many tests build SessionSummary
 * values with the dictation() helper, pass them to a Statistics function and compare the answer
 * with one worked out by hand. Input that gives no meaningful figure is expected back as nullopt,
 * zero or an empty container, depending on the function. The tests share two constant days and
 * keep no state between them.
 */
#include "DictationCore/Insights/Summaries/FixesMade.h"
#include "DictationCore/Insights/Summaries/Statistics.h"
#include "DictationCore/Insights/Summaries/WordCount.h"
#include "DictationCore/Insights/Weeks/HeatmapBands.h"
#include "InsightsFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillotte {
namespace {

using testing::dictation;

const DayKey march5{2025, 3, 5};
const DayKey march6{2025, 3, 6};

TEST(Statistics, CountsPerDayAndInTotal) {
    // A dictation of zero words still counts as a dictation: march5 has three of them, but 10 + 0
    // + 5 = 15 words.
    const std::vector<SessionSummary> s{dictation(march5, 10), dictation(march5, 0), dictation(march5, 5),
                                        dictation(march6, 7)};
    const auto dictations = Statistics::dictationCountByDay(s);
    const auto words = Statistics::wordCountByDay(s);
    EXPECT_EQ(dictations.at(march5), 3);
    EXPECT_EQ(dictations.at(march6), 1);
    EXPECT_EQ(words.at(march5), 15);
    EXPECT_EQ(words.at(march6), 7);
    EXPECT_EQ(Statistics::totalWords(s), 22);
    EXPECT_EQ(Statistics::activeDays(s), (std::unordered_set<DayKey>{march5, march6}));
    EXPECT_TRUE(Statistics::dictationCountByDay({}).empty());
    EXPECT_EQ(FixesMade::total({}), (FixesMade{0, 0}));
}

TEST(Statistics, FixesMadeAddsBothCounts) {
    auto a = dictation(march5);
    a.wordsCorrected = 2;
    a.dictionaryFixes = 1;
    auto b = dictation(march6);
    b.wordsCorrected = 3;
    // The two kinds of fix are summed apart: 2 + 3 corrected words, and the one dictionary fix of
    // a, to which b adds nothing.
    EXPECT_EQ(FixesMade::total({a, b}), (FixesMade{5, 1}));
}

TEST(Statistics, BusiestHourPrefersTheSmallerHourOnATie) {
    std::vector<SessionSummary> s;
    // Hours 9 and 14 both occur twice and 20 once, so the count alone does not decide between 9
    // and 14.
    for (const int hour : {9, 14, 14, 9, 20}) s.push_back(dictation(march5, 1, {}, "x", hour));
    EXPECT_EQ(Statistics::busiestHour(s), 9);
    EXPECT_EQ(Statistics::busiestHour({}), std::nullopt);
}

TEST(Statistics, MedianSpeedOfTheLastSpeedsPresent) {
    std::vector<SessionSummary> s;
    // Sessions without a speed must not use up a place among the last speeds. The speeds present
    // are 100, 120, 90 and 150, in the order they were spoken.
    for (const auto speed : {std::optional<double>{}, std::optional<double>{100}, std::optional<double>{120},
                             std::optional<double>{}, std::optional<double>{90}, std::optional<double>{150}})
        s.push_back(dictation(march5, 40, speed));
    // The last three are 120, 90 and 150; sorted, the middle one is 120.
    EXPECT_EQ(Statistics::medianWordsPerMinute(s, 3), 120);
    // All four sorted are 90, 100, 120, 150, and the mean of the middle two is 110. Taking the
    // last four sessions instead would leave 120, 90 and 150 and give 120.
    EXPECT_EQ(Statistics::medianWordsPerMinute(s, 4), 110);
    EXPECT_EQ(Statistics::medianWordsPerMinute(s, 0), std::nullopt);
    EXPECT_EQ(Statistics::medianWordsPerMinute(std::vector{dictation(march5)}, 30), std::nullopt);
}

TEST(Statistics, TimeSaved) {
    // Typing 120 words at 40 a minute takes 180 seconds; speaking them took 60, so 120 seconds are
    // saved.
    EXPECT_EQ(Statistics::timeSaved(120, 40, 60), seconds(120));
    // Typing 20 words would take 30 seconds, less than the 60 spent speaking. The loss is reported
    // as zero, not as a negative duration.
    EXPECT_EQ(Statistics::timeSaved(20, 40, 60), Duration::zero());
    // No words or no typing speed means nothing can be compared. That is nullopt, which stays
    // distinct from the real answer of zero above.
    EXPECT_EQ(Statistics::timeSaved(0, 40, 60), std::nullopt);
    EXPECT_EQ(Statistics::timeSaved(120, 0, 60), std::nullopt);
}

TEST(Statistics, Medians) {
    EXPECT_EQ(Statistics::median({}), std::nullopt);
    EXPECT_EQ(Statistics::median({7}), 7);
    EXPECT_EQ(Statistics::median({3, 1, 2}), 2);
    // The input need not be sorted, and an even count takes the mean of the middle two: (2 + 3) /
    // 2.
    EXPECT_EQ(Statistics::median({4, 1, 3, 2}), 2.5);
    EXPECT_EQ(Statistics::median({1, 2}), 1.5);
    const std::vector<double> values{10, 20, 30, 40};
    // Recent means the end of the list: 30 and 40 give 35. A limit beyond the length uses the
    // whole list, and a negative one yields no median.
    EXPECT_EQ(Statistics::recentMedian(2, values), 35);
    EXPECT_EQ(Statistics::recentMedian(10, values), 25);
    EXPECT_EQ(Statistics::recentMedian(-1, values), std::nullopt);
}

TEST(Statistics, WordsPerMinute) {
    EXPECT_EQ(Statistics::wordsPerMinute(150, seconds(60)), 150);
    // 100 words in a minute and a half is 66.667 a minute, so the result is not rounded to a whole
    // number.
    EXPECT_NEAR(*Statistics::wordsPerMinute(100, seconds(90)), 66.667, 0.001);
    EXPECT_EQ(Statistics::wordsPerMinute(100, Duration::zero()), std::nullopt);
    EXPECT_EQ(Statistics::wordsPerMinute(100, seconds(-5)), std::nullopt);
    // Below a nanosecond nothing is left.
    EXPECT_EQ(Statistics::wordsPerMinute(100, attoseconds(999'999'999)), std::nullopt);
}

TEST(Statistics, PlainRunsOfDays) {
    // New Year's Day puts yesterday in another year, so stepping back has to carry across month
    // and year.
    const DayKey today{2025, 1, 1};
    const auto yesterday = testing::shifted(today, -1);
    const auto before = testing::shifted(today, -2);
    EXPECT_EQ(Statistics::currentRun({today, yesterday, before}, today), 3);
    // Today missing from the set does not end the run, since the day is not over; counting then
    // starts from yesterday. With yesterday missing too, the run is 0.
    EXPECT_EQ(Statistics::currentRun({yesterday, before}, today), 2);
    EXPECT_EQ(Statistics::currentRun({today}, today), 1);
    EXPECT_EQ(Statistics::currentRun({before}, today), 0);
    // March 4 is missing, which splits the days into runs of three and two.
    EXPECT_EQ(Statistics::longestRun({DayKey{2025, 3, 1}, DayKey{2025, 3, 2}, DayKey{2025, 3, 3}, DayKey{2025, 3, 5},
                                      DayKey{2025, 3, 6}}),
              3);
    EXPECT_EQ(Statistics::longestRun({DayKey{2024, 12, 31}, DayKey{2025, 1, 1}}), 2);
    EXPECT_EQ(Statistics::longestRun({DayKey{2025, 3, 1}}), 1);
    EXPECT_EQ(Statistics::longestRun({}), 0);
}

// One comparison of two periods; change is the expected whole percentage, or nullopt where the
// previous value gives no base to divide by.
struct PercentRow {
    const char* name;
    std::int64_t current;
    std::int64_t previous;
    std::optional<std::int64_t> change;
};

// clang-format off
const PercentRow kPercentRows[] = {
    {"half",                 150, 100, 50},
    {"thirdDown",            100, 150, -33},
    {"minusHalfAwayFromZero",101, 200, -50},   // -49.5
    {"minusHalfPercent",     199, 200, -1},    // -0.5
    {"upHalf",               201, 200, 1},     // 0.5
    {"belowHalf",           1004, 1000, 0},    // 0.4
    {"allGone",                0,  10, -100},
    {"fromNothing",            5,   0, std::nullopt},
    {"nothingAtAll",           0,   0, std::nullopt},
    {"negativePrevious",       5,  -3, std::nullopt},
};
// clang-format on

class PercentChange : public ::testing::TestWithParam<PercentRow> {};
// The change is taken relative to the previous value: 101 after 200 is -99 / 200 = -49.5 %, which
// rounds to -50, while 201 after 200 is 0.5 % and rounds to 1. A previous value of zero or less
// has no percentage.
TEST_P(PercentChange, RoundsHalfAwayFromZero) {
    EXPECT_EQ(Statistics::percentChange(GetParam().current, GetParam().previous), GetParam().change);
}
// Row names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Statistics, PercentChange, ::testing::ValuesIn(kPercentRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Statistics, PeakWeekdayAndMedianLength) {
    const DayKey monday{2025, 3, 3};
    const DayKey friday{2025, 3, 7};
    std::vector<SessionSummary> s;
    for (int i = 0; i < 3; ++i) {
        s.push_back(dictation(friday, 10));
        s.push_back(dictation(monday, 11));
    }
    // Weekdays count from Sunday as 1. With three dictations on each day the answer is Monday, 2;
    // one more on Friday moves it to 6.
    EXPECT_EQ(Statistics::peakWeekday(s, testing::utcCalendar()), 2);
    s.push_back(dictation(friday));
    EXPECT_EQ(Statistics::peakWeekday(s, testing::utcCalendar()), 6);
    EXPECT_EQ(Statistics::peakWeekday({}, testing::utcCalendar()), std::nullopt);

    // The median of 10 and 11 is 10.5 and comes back as 11. In the next line one long dictation of
    // 40 words does not pull the median away from 8.
    EXPECT_EQ(Statistics::medianWordsPerDictation(std::vector{dictation(monday, 10), dictation(monday, 11)}), 11);
    EXPECT_EQ(Statistics::medianWordsPerDictation(std::vector{dictation(monday, 3), dictation(monday, 40), dictation(monday, 8)}), 8);
    EXPECT_EQ(Statistics::medianWordsPerDictation({}), std::nullopt);
}

TEST(SessionSummary, MakeTakesDayAndHourFromTheRecordedZone) {
    // 23:30 UTC is 08:30 the next day in Tokyo and 13:30 the same day in Honolulu, so one instant
    // belongs to two different days. The day and hour are fixed from the zone handed to make().
    const Date instant = *testing::utcCalendar().date({2025, 3, 5, 23, 30, {}});
    const auto tokyo = SessionSummary::make(instant, *TimeZone::named("Asia/Tokyo"), "com.apple.mail", 12, 140.0, 1, 2,
                                            true, 3, 12);
    EXPECT_EQ(tokyo.dayKey, (DayKey{2025, 3, 6}));
    EXPECT_EQ(tokyo.hourOfDay, 8);
    EXPECT_EQ(tokyo.correctionReferenceWords, 12);
    const auto honolulu = SessionSummary::make(instant, *TimeZone::named("Pacific/Honolulu"), "x", 0, {}, 0, 0, false, 0, 0);
    EXPECT_EQ(honolulu.dayKey, march5);
    EXPECT_EQ(honolulu.hourOfDay, 13);
}

TEST(SessionSummary, ASpeedThatIsNotANumberEqualsNothing) {
    auto a = dictation(march5, 10, std::nan(""));
    auto b = a;
    // NaN differs from itself, so even a plain copy is unequal. Clearing the speed on both sides
    // makes them equal, which shows that no other field was the cause.
    EXPECT_FALSE(a == b);
    b.wordsPerMinute = std::nullopt;
    a.wordsPerMinute = std::nullopt;
    EXPECT_TRUE(a == b);
}

TEST(SessionSummary, TextComparesUnderCanonicalEquivalence) {
    // The same text in two byte sequences: one composed character, or a plain e followed by a
    // combining accent. A bytewise comparison would call them different.
    auto a = dictation(march5, 10, {}, "org.caf\u00e9");
    auto b = dictation(march5, 10, {}, "org.cafe\u0301");
    EXPECT_EQ(a, b);
    b.bundleIdentifier = "org.cafe";
    EXPECT_NE(a, b);
    EXPECT_EQ((WordCount{"caf\u00e9", 2}), (WordCount{"cafe\u0301", 2}));
}

TEST(HeatmapBands, TertilesOfTheActiveDays) {
    // Days with a zero count are dropped before the thresholds are taken, so the single active day
    // sets both of them to 5.
    const std::vector<std::int64_t> one{0, 0, 5};
    const auto bands = HeatmapBands::make(one);
    EXPECT_EQ(bands, (HeatmapBands{5, 5}));
    // A count equal to the lower threshold is still light, and it has to exceed the upper one to
    // be dark. With both at 5 no count can be medium.
    EXPECT_EQ(bands.shade(5), HeatmapShade::light);
    EXPECT_EQ(bands.shade(6), HeatmapShade::dark);
    EXPECT_EQ(bands.shade(0), HeatmapShade::empty);

    EXPECT_EQ(HeatmapBands::make(std::vector<std::int64_t>{1, 2}), (HeatmapBands{1, 2}));
    EXPECT_EQ(HeatmapBands::make(std::vector<std::int64_t>{3, 2, 1}), (HeatmapBands{1, 2}));
    // Six active days split into thirds: 1 and 2 are light, 3 and 4 medium, 5 and 6 dark. The
    // input order has no effect.
    const auto six = HeatmapBands::make(std::vector<std::int64_t>{6, 5, 4, 3, 2, 1});
    EXPECT_EQ(six, (HeatmapBands{2, 4}));
    // Indexed by the count itself, so it needs one entry for each count from 0 to 6.
    const HeatmapShade expected[] = {HeatmapShade::empty, HeatmapShade::light,  HeatmapShade::light, HeatmapShade::medium,
                                     HeatmapShade::medium, HeatmapShade::dark, HeatmapShade::dark};
    for (std::int64_t count = 0; count <= 6; ++count) EXPECT_EQ(six.shade(count), expected[count]) << count;

    const auto none = HeatmapBands::make(std::vector<std::int64_t>{0, 0});
    EXPECT_EQ(none, (HeatmapBands{0, 0}));
    // With no active day both thresholds are 0, and a positive count lies above them. Zero and
    // negative counts are empty whatever the thresholds are.
    EXPECT_EQ(none.shade(1), HeatmapShade::dark);
    EXPECT_EQ(none.shade(-3), HeatmapShade::empty);
}

TEST(HeatmapShade, RawValues) {
    // Raw values match exactly, including case, and unknown text gives nullopt instead of a
    // default shade.
    EXPECT_EQ(fromRawValue<HeatmapShade>("medium"), HeatmapShade::medium);
    EXPECT_EQ(fromRawValue<HeatmapShade>("Medium"), std::nullopt);
    EXPECT_EQ(fromRawValue<HeatmapShade>(""), std::nullopt);
    EXPECT_EQ(allCases<HeatmapShade>(), (std::array{HeatmapShade::empty, HeatmapShade::light, HeatmapShade::medium,
                                                    HeatmapShade::dark}));
}

} // namespace
} // namespace quillotte
