#include "DictationCore/Calendar/DateFormat.h"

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

} // namespace
} // namespace quillotte
