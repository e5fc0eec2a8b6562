#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Calendar/UtcStamp.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(DateFormat, AbbreviatedStyleFollowsTheLocaleAndTheZone) {
    // 2024-01-05T23:30:00Z: still the 5th in New York, already the 6th in Berlin.
    const Date lateEvening = Date::fromUnixSeconds(1704497400);
    const TimeZone newYork = *TimeZone::named("America/New_York");
    const TimeZone berlin = *TimeZone::named("Europe/Berlin");
    EXPECT_EQ(DateFormat::abbreviated(lateEvening, newYork, "en_US"), "Jan 5, 2024");
    EXPECT_EQ(DateFormat::abbreviated(lateEvening, berlin, "en_US.UTF-8"), "Jan 6, 2024");
    EXPECT_EQ(DateFormat::abbreviated(lateEvening, berlin, "de_DE"), "06.01.2024");
    EXPECT_EQ(DateFormat::abbreviated(lateEvening, TimeZone::utc(), "fr_FR"), "5 janv. 2024");
}


TEST(DateFormat, MonthAndWeekdayNamesStandAlone) {
    // 2026-03-02 12:00 UTC, a Monday.
    const Date monday = Date::fromUnixSeconds(1772452800);
    EXPECT_EQ(DateFormat::abbreviatedMonth(monday, TimeZone::utc(), "en_US"), "Mar");
    EXPECT_EQ(DateFormat::abbreviatedMonth(monday, TimeZone::utc(), "de_DE"), "M\u00e4r");
    EXPECT_EQ(DateFormat::narrowWeekday(monday, TimeZone::utc(), "en_US"), "M");
    EXPECT_EQ(DateFormat::wideWeekday(monday, TimeZone::utc(), "en_US"), "Monday");
    EXPECT_EQ(DateFormat::wideWeekday(monday, TimeZone::utc(), "fr_FR"), "lundi");
    // The zone decides the day: 23:30 in New York is already Tuesday in Berlin.
    const Date late = Date::fromUnixSeconds(1772452800 + 11.5 * 3600);
    EXPECT_EQ(DateFormat::narrowWeekday(late, *TimeZone::named("Europe/Berlin"), "en_US"), "T");
    const std::array<std::string, 7> english{"S", "M", "T", "W", "T", "F", "S"};
    EXPECT_EQ(DateFormat::veryShortWeekdaySymbols("en_US"), english);
    EXPECT_EQ(DateFormat::veryShortWeekdaySymbols("de_DE")[1], "M");
}

// The stamp set-aside files are named with: UTC whatever the zone, zero-padded.
TEST(UtcStamp, NamesTheSecondInUtc) {
    EXPECT_EQ(utcStamp(1741011300), "20250303T141500Z");
    EXPECT_EQ(utcStamp(946684799), "19991231T235959Z");
    EXPECT_EQ(utcStamp(0), "19700101T000000Z");
}

} // namespace
} // namespace quillotte
