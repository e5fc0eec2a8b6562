/*
 * Checks time zone lookup and naming, and the Gregorian calendar's conversions between wall-clock
 * fields and instants. Most tests build a calendar in one zone and compare its dates with instants
 * made by a UTC helper, so an expected value reads as the same moment in UTC. Dates near daylight
 * saving changes show where calendar days and elapsed hours part.
 */
#include "DictationCore/Calendar/Calendar.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Left-out time fields mean midnight. The result is dereferenced unchecked, so pass only fields
// the calendar can turn into a date.
Date utc(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return *Calendar::gregorian(TimeZone::utc()).date(DateComponents{y, m, d, h, min, s});
}

TEST(TimeZone, NamedFixedAndUnknown) {
    EXPECT_EQ(TimeZone::named("Europe/Berlin")->identifier(), "Europe/Berlin");
    EXPECT_FALSE(TimeZone::named("Mars/Olympus_Mons").has_value());
    EXPECT_FALSE(TimeZone::named("").has_value());
    EXPECT_EQ(TimeZone::fixed(2 * 3600).identifier(), "GMT+0200");
    EXPECT_EQ(TimeZone::fixed(-(9 * 3600 + 30 * 60)).identifier(), "GMT-0930");
    EXPECT_EQ(TimeZone::fixed(7200).secondsFromGMT(0), 7200);
    EXPECT_EQ(TimeZone::fixed(7200), TimeZone::fixed(7200));
    EXPECT_FALSE(TimeZone::fixed(7200) == TimeZone::fixed(3600));
}

TEST(Calendar, FormsDatesInItsOwnZone) {
    const auto berlin = Calendar::gregorian(*TimeZone::named("Europe/Berlin"));
    // Winter: UTC+1; summer: UTC+2.
    EXPECT_EQ(*berlin.date({2025, 1, 15, 12, {}, {}}), utc(2025, 1, 15, 11));
    EXPECT_EQ(*berlin.date({2025, 7, 15, 12, {}, {}}), utc(2025, 7, 15, 10));
    // Lenient: February 31 is March 3.
    EXPECT_EQ(*berlin.date({2025, 2, 31, 12, {}, {}}), *berlin.date({2025, 3, 3, 12, {}, {}}));
    const auto f = *berlin.fields(utc(2025, 3, 5, 23, 30));
    // Berlin is at UTC+1 here, so 23:30 becomes 00:30 on the next day. The last two numbers are
    // the weekday counted from Sunday as 1 (Thursday is 5) and the day of the year, 31 + 28 + 6 =
    // 65.
    EXPECT_EQ((CalendarFields{2025, 3, 6, 0, 30, 0, 5, 65}), f);
}

TEST(Calendar, SkippedWallTimeLandsAfterTheGap) {
    const auto newYork = Calendar::gregorian(*TimeZone::named("America/New_York"));
    // 02:30 does not exist on 2024-03-10; it is read with the offset from before (UTC-5).
    EXPECT_EQ(*newYork.date({2024, 3, 10, 2, 30, {}}), utc(2024, 3, 10, 7, 30));
    // 02:30 read at UTC-5 is 07:30 UTC, when the zone is already at UTC-4, so the clock shows
    // 03:30.
    EXPECT_EQ(newYork.fields(utc(2024, 3, 10, 7, 30))->hour, 3);
}

TEST(Calendar, AddsAndCountsCalendarDaysAcrossDaylightSaving) {
    const auto newYork = Calendar::gregorian(*TimeZone::named("America/New_York"));
    const Date before = *newYork.date({2024, 3, 9, 12, {}, {}});
    const Date after = *newYork.addingDays(2, before);
    EXPECT_EQ(newYork.fields(after)->day, 11);
    EXPECT_EQ(newYork.fields(after)->hour, 12);
    // Only 47 hours pass, yet two calendar days.
    EXPECT_EQ(after.secondsSinceReferenceDate - before.secondsSinceReferenceDate, 47 * 3600);
    // Dividing the 47 hours by 24 would give 1, so the count has to come from calendar days.
    EXPECT_EQ(*newYork.daysBetween(before, after), 2);
    EXPECT_EQ(*newYork.daysBetween(after, before), -2);
}

TEST(Calendar, CopiesChangeZoneAndFirstWeekdayWithoutTouchingTheOriginal) {
    const auto base = Calendar::gregorian(TimeZone::utc());
    const auto monday = base.withFirstWeekday(2);
    EXPECT_EQ(base.firstWeekday(), 1);
    EXPECT_EQ(monday.firstWeekday(), 2);
    // 0 is no weekday, so the copy keeps its source's 2 and does not fall back to 1.
    EXPECT_EQ(monday.withFirstWeekday(0).firstWeekday(), 2);
    const auto tokyo = base.withTimeZone(*TimeZone::named("Asia/Tokyo"));
    EXPECT_EQ(base.timeZone().identifier(), "UTC");
    EXPECT_EQ(tokyo.fields(utc(2025, 3, 5, 20))->day, 6);
}

} // namespace
} // namespace quillotte
