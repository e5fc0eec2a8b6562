/*
 * Checks how dictation summaries turn into personal bests, and how streak and word totals turn
 * into milestones. Table rows pair an input with the exact result, and parameterized tests pass
 * each row to PersonalBests::make, to the Milestones ladder functions or to Milestone::fromKey.
 * Plain tests cover what a table shows badly: ladder order, which milestone is celebrated next,
 * and the comma-separated text that remembers celebrated ones. That text makes a round trip, since
 * markCelebrated writes it, celebratedKeys reads it back and pendingCelebration skips the keys
 * found.
 */
#include "DictationCore/Insights/Records/Milestones.h"
#include "DictationCore/Insights/Records/PersonalBests.h"
#include "InsightsFixtures.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::dictation;
using Kind = Milestone::Kind;

// Builds a milestone of any value, on the ladder or not, so the tables can also expect streak(-7).
Milestone streak(std::int64_t v) { return {Kind::streak, v}; }
Milestone words(std::int64_t v) { return {Kind::words, v}; }

// An empty list and a dictation of zero words give the same empty result. The second has a speed
// of 200, so neither a day record nor a speed record may come from a summary without words.
TEST(PersonalBests, NothingWithoutWords) {
    EXPECT_EQ(PersonalBests::make({}, testing::utcCalendar()), PersonalBests{});
    const std::vector s{dictation(DayKey{2025, 3, 5}, 0, 200.0)};
    EXPECT_EQ(PersonalBests::make(s, testing::utcCalendar()), PersonalBests{});
}

// One input list with its three records. Each record is optional by itself: a list can have a best
// day and week but no fastest dictation.
struct BestsRow {
    const char* name;
    std::vector<SessionSummary> summaries;
    std::optional<PersonalBests::DayRecord> bestDay;
    std::optional<PersonalBests::WeekRecord> bestWeek;
    std::optional<PersonalBests::SpeedRecord> fastest;
};

// The last day of the week that starts on Monday 3 March 2025, which is why rows with this day
// expect a week record keyed 2025-03-03.
const DayKey sunday{2025, 3, 9};
// The day after `sunday` but the first of a new week, so 300 words on Sunday and 200 on Monday
// stay 300 and 200 instead of adding up to 500.
const DayKey monday{2025, 3, 10};
// Closes the week begun by `monday`: 200 + 150 = 350 words beat the 300 of the week before,
// although the best single day is still `sunday`.
const DayKey nextSunday{2025, 3, 16};

// clang-format off
const BestsRow kBestsRows[] = {
    {"equalDaysEarlierWins",
     {dictation(monday, 500), dictation(sunday, 500)},
     PersonalBests::DayRecord{sunday, 500}, PersonalBests::WeekRecord{DayKey{2025, 3, 3}, 500}, std::nullopt},
    {"sundayAndMondaySplitWeeks",
     {dictation(sunday, 300), dictation(monday, 200)},
     PersonalBests::DayRecord{sunday, 300}, PersonalBests::WeekRecord{DayKey{2025, 3, 3}, 300}, std::nullopt},
    {"mondayToSundayOneWeek",
     {dictation(sunday, 300), dictation(monday, 200), dictation(nextSunday, 150)},
     PersonalBests::DayRecord{sunday, 300}, PersonalBests::WeekRecord{monday, 350}, std::nullopt},
    {"equalWeeksEarlierWins",
     {dictation(monday, 100), dictation(sunday, 100)},
     PersonalBests::DayRecord{sunday, 100}, PersonalBests::WeekRecord{DayKey{2025, 3, 3}, 100}, std::nullopt},
    {"thirtyWordsOutrankTwentyNine",
     {dictation(sunday, 29, 300.0), dictation(monday, 30, 120.0)},
     PersonalBests::DayRecord{monday, 30}, PersonalBests::WeekRecord{monday, 30}, PersonalBests::SpeedRecord{monday, 120}},
    {"onlyShortDictationsHaveNoFastest",
     {dictation(sunday, 9, 140.0), dictation(monday, 29, 110.0)},
     PersonalBests::DayRecord{monday, 29}, PersonalBests::WeekRecord{monday, 29}, std::nullopt},
    {"noSpeedOrZeroSpeed",
     {dictation(sunday, 40, std::nullopt), dictation(monday, 40, 0.0)},
     PersonalBests::DayRecord{sunday, 40}, PersonalBests::WeekRecord{DayKey{2025, 3, 3}, 40}, std::nullopt},
    {"halfRoundsUp",
     {dictation(sunday, 40, 149.4), dictation(monday, 40, 150.5)},
     PersonalBests::DayRecord{sunday, 40}, PersonalBests::WeekRecord{DayKey{2025, 3, 3}, 40}, PersonalBests::SpeedRecord{monday, 151}},
    {"equalSpeedsFirstInList",
     {dictation(monday, 40, 99.5), dictation(sunday, 40, 99.5)},
     PersonalBests::DayRecord{sunday, 40}, PersonalBests::WeekRecord{DayKey{2025, 3, 3}, 40}, PersonalBests::SpeedRecord{monday, 100}},
    {"justBelowHalf",
     {dictation(monday, 40, 99.49)},
     PersonalBests::DayRecord{monday, 40}, PersonalBests::WeekRecord{monday, 40}, PersonalBests::SpeedRecord{monday, 99}},
};
// clang-format on

class Bests : public ::testing::TestWithParam<BestsRow> {};
// Ties are settled in two ways. Equal days or weeks go to the earlier date whatever the list
// order, while equal speeds go to the summary that comes first in the list, even if its day is
// later. Speeds count from 30 words on and are rounded half up, so 150.5 becomes 151.
TEST_P(Bests, Make) {
    const auto bests = PersonalBests::make(GetParam().summaries, testing::utcCalendar());
    EXPECT_EQ(bests.bestDay, GetParam().bestDay);
    EXPECT_EQ(bests.bestWeek, GetParam().bestWeek);
    EXPECT_EQ(bests.fastest, GetParam().fastest);
}
// The row name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores. The same goes for the other tables here.
INSTANTIATE_TEST_SUITE_P(PersonalBests, Bests, ::testing::ValuesIn(kBestsRows),
                         [](const auto& info) { return std::string(info.param.name); });

// `longest` feeds the streak ladder and `totalWords` the words ladder, independently: 7 days with
// 999 words reach two streak rungs and no words rung.
struct ReachedRow {
    const char* name;
    std::int64_t longest;
    std::int64_t totalWords;
    std::vector<Milestone> reached;
    std::optional<Milestone> nextStreakFromLongest;
    std::optional<Milestone> nextWords;
};

// clang-format off
const ReachedRow kReachedRows[] = {
    {"nothing",       0,   0,         {},                                         streak(3),   words(1000)},
    {"justBelow",     2,   999,       {},                                         streak(3),   words(1000)},
    {"atFirstRungs",  3,   1000,      {streak(3), words(1000)},                   streak(7),   words(10000)},
    {"weekAnd999",    7,   999,       {streak(3), streak(7)},                     streak(14),  words(1000)},
    {"lastStreakRung",364, 999'999,   {streak(3), streak(7), streak(14), streak(30), streak(60), streak(100),
                                       words(1000), words(10000), words(100000)}, streak(365), words(1000000)},
    {"everything",    400, 2'000'000, {streak(3), streak(7), streak(14), streak(30), streak(60), streak(100),
                                       streak(365), words(1000), words(10000), words(100000), words(1000000)},
                                                                                  std::nullopt, std::nullopt},
    {"exactTop",      365, 1'000'000, {streak(3), streak(7), streak(14), streak(30), streak(60), streak(100),
                                       streak(365), words(1000), words(10000), words(100000), words(1000000)},
                                                                                  std::nullopt, std::nullopt},
};
// clang-format on

class MilestoneLadders : public ::testing::TestWithParam<ReachedRow> {};
// A rung counts as reached at exactly its value, and the next rung is strictly above it: 3 days
// reach streak 3 and point to 7. Past the top of a ladder there is no next rung. The reached list
// is compared in order, streaks before words.
TEST_P(MilestoneLadders, ReachedAndNext) {
    const auto& row = GetParam();
    EXPECT_EQ(Milestones::reached(row.longest, row.totalWords), row.reached);
    EXPECT_EQ(Milestones::nextStreak(row.longest), row.nextStreakFromLongest);
    EXPECT_EQ(Milestones::nextWords(row.totalWords), row.nextWords);
}
INSTANTIATE_TEST_SUITE_P(Milestones, MilestoneLadders, ::testing::ValuesIn(kReachedRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Seven streak rungs take indexes 0 to 6 and four words rungs follow. A rung added to either
// ladder changes these numbers and the expected lists in kReachedRows.
TEST(Milestones, AllIsBothLaddersInOrder) {
    ASSERT_EQ(Milestones::all().size(), 11u);
    EXPECT_EQ(Milestones::all().front(), streak(3));
    EXPECT_EQ(Milestones::all()[6], streak(365));
    EXPECT_EQ(Milestones::all().back(), words(1000000));
    EXPECT_TRUE(std::is_sorted(Milestones::all().begin(), Milestones::all().end()));
}

// Streaks come before words, and within streaks the highest uncelebrated one comes first.
TEST(Milestones, CelebratesTheHighestStreakFirstThenWords) {
    const std::vector reached{streak(3), streak(7), words(1000)};
    EXPECT_EQ(Milestones::pendingCelebration(reached, {}), streak(7));
    EXPECT_EQ(Milestones::pendingCelebration(reached, {"streak.3", "streak.7"}), words(1000));
    EXPECT_EQ(Milestones::pendingCelebration(reached, {"streak.3", "streak.7", "words.1000"}), std::nullopt);
    // Only streak 7 celebrated: the lower streak 3 is still due before any words milestone.
    EXPECT_EQ(Milestones::pendingCelebration(reached, {"streak.7"}), streak(3));

    // Marking stores the whole reached list, not just the milestone shown, so nothing is left
    // pending afterwards.
    const std::string stored = Milestones::markCelebrated(reached, "");
    EXPECT_EQ(stored, "streak.3,streak.7,words.1000");
    EXPECT_EQ(Milestones::pendingCelebration(reached, Milestones::celebratedKeys(stored)), std::nullopt);
}

// Keys are ordered as strings, so "streak.14" precedes "streak.3" because '1' sorts before '3'.
// The space after the comma in the old text is dropped on the way.
TEST(Milestones, StoredTextIsSortedAsText) {
    EXPECT_EQ(Milestones::markCelebrated(std::vector{streak(14)}, "words.1000, streak.3"),
              "streak.14,streak.3,words.1000");
    // A key that names no milestone survives the rewrite unchanged.
    EXPECT_EQ(Milestones::markCelebrated(std::vector<Milestone>{}, "foo"), "foo");
    // Empty pieces between commas vanish, and blanks around a key are trimmed, including tabs,
    // no-break spaces and ideographic spaces.
    EXPECT_EQ(Milestones::celebratedKeys(",, streak.3 ,,words.1000,"), (std::set<std::string>{"streak.3", "words.1000"}));
    EXPECT_EQ(Milestones::celebratedKeys("\tstreak.3\u00A0,  ,\u3000"), (std::set<std::string>{"streak.3"}));
    // Line breaks are not trimmed.
    EXPECT_EQ(Milestones::celebratedKeys("streak.3\n"), (std::set<std::string>{"streak.3\n"}));
    EXPECT_TRUE(Milestones::celebratedKeys("").empty());
    EXPECT_EQ(Milestones::storedText({}), "");
}

// A key as text and the milestone it parses to, or nothing if it is malformed.
struct KeyRow {
    const char* name;
    const char* key;
    std::optional<Milestone> milestone;
};

// clang-format off
const KeyRow kKeyRows[] = {
    {"million",       "words.1000000", words(1000000)},
    {"week",          "streak.7",      streak(7)},
    {"doubledStop",   "streak..7",     streak(7)},
    {"plusSign",      "streak.+7",     streak(7)},
    {"negative",      "streak.-7",     streak(-7)},
    {"twoPlusSigns",  "streak.++7",    std::nullopt},
    {"plusMinus",     "streak.+-7",    std::nullopt},
    {"signOnly",      "streak.-",      std::nullopt},
    {"kindOnly",      "streak",        std::nullopt},
    {"trailingStop",  "streak.",       std::nullopt},
    {"unknownKind",   "week.7",        std::nullopt},
    {"capitalKind",   "Streak.7",      std::nullopt},
    {"threePieces",   "streak.7.1",    std::nullopt},
    {"notANumber",    "streak.x",      std::nullopt},
    {"overflow",      "words.99999999999999999999", std::nullopt},
    {"spacedNumber",  "streak. 7",     std::nullopt},
};
// clang-format on

class MilestoneKeys : public ::testing::TestWithParam<KeyRow> {};
// Empty pieces between stops are skipped, so "streak..7" still has two pieces, while "streak.7.1"
// has three and fails. The number may carry one sign but no space, and must fit 64 bits. Ladder
// membership isn't checked: "streak.-7" parses.
TEST_P(MilestoneKeys, Parse) { EXPECT_EQ(Milestone::fromKey(GetParam().key), GetParam().milestone); }
INSTANTIATE_TEST_SUITE_P(Milestone, MilestoneKeys, ::testing::ValuesIn(kKeyRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Milestone, KeyOrderAndMajor) {
    EXPECT_EQ(words(1000000).key(), "words.1000000");
    EXPECT_EQ(Milestone::fromKey(words(1000000).key()), words(1000000));
    // Kind is compared before value: streak 365 sorts below words 1000, the order that the sorted
    // check on all() relies on.
    EXPECT_LT(streak(365), words(1000));
    EXPECT_LT(words(1000), words(10000));
    EXPECT_FALSE(streak(14).isMajor());
    EXPECT_FALSE(words(10000).isMajor());
    EXPECT_TRUE(streak(30).isMajor());
    EXPECT_TRUE(words(100000).isMajor());
    EXPECT_EQ(Milestones::nextStreak(0), streak(3));
    EXPECT_EQ(Milestones::nextStreak(3), streak(7));
    EXPECT_EQ(Milestones::nextStreak(365), std::nullopt);
    EXPECT_EQ(Milestones::nextWords(1000), words(10000));
}

} // namespace
} // namespace quillotte
