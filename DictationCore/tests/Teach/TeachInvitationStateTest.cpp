/*
 * Pins the JSON text in which the invitation state is kept as a setting, and which texts are read
 * back. Field order and number form are part of the check, since the text is compared as a whole.
 */
#include "DictationCore/Settings/TeachInvitationState.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Date = TeachInvitationState::Date;

// 2001-01-01T00:00:00Z plus the given seconds.
Date referencePlus(double seconds) {
    // 978307200 is the distance in seconds from 1970 to 2001; the cast cuts the sum to the ticks
    // of the clock.
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(978307200.0 + seconds)));
}

TEST(TeachInvitationState, StoresCompactJsonAndReadsItBack) {
    const TeachInvitationState never;
    // A state that was not shown leaves lastShown out instead of writing null.
    EXPECT_EQ(never.encodedJson(), R"({"timesShown":0,"wasDismissed":false,"wasTaken":false})");

    const auto shown = never.shown(referencePlus(788918400.5)).dismissed();
    EXPECT_EQ(shown.encodedJson(), R"({"timesShown":1,"lastShown":788918400.5,"wasDismissed":true,"wasTaken":false})");
    EXPECT_EQ(fromSettingValue<TeachInvitationState>(settingValue(shown)), shown);
    EXPECT_EQ(shown.shown(referencePlus(0)).wasDismissed, false);
    EXPECT_TRUE(shown.taken().wasTaken);
}

TEST(TeachInvitationState, AnythingElseDoesNotConvert) {
    // A missing flag, a number as a string, a fraction, 0 for false and a date in words each
    // refuse the whole value; no field falls back to a default.
    const char* texts[] = {
        "",
        "{",
        "[]",
        R"({"timesShown":1,"wasDismissed":false})",
        R"({"timesShown":"1","wasDismissed":false,"wasTaken":false})",
        R"({"timesShown":1.5,"wasDismissed":false,"wasTaken":false})",
        R"({"timesShown":1,"wasDismissed":0,"wasTaken":false})",
        R"({"timesShown":1,"lastShown":"yesterday","wasDismissed":false,"wasTaken":false})",
    };
    for (const char* text : texts)
        EXPECT_EQ(fromSettingValue<TeachInvitationState>(SettingValue::ofString(text)), std::nullopt) << text;
    EXPECT_EQ(fromSettingValue<TeachInvitationState>(SettingValue::ofInt(0)), std::nullopt);

    // Key order is free, 2.0 counts as 2, null means no date, and the unknown key is ignored.
    const auto lenient = fromSettingValue<TeachInvitationState>(
        SettingValue::ofString(R"({"wasTaken":true,"timesShown":2.0,"lastShown":null,"wasDismissed":false,"x":1})"));
    ASSERT_TRUE(lenient.has_value());
    EXPECT_EQ(*lenient, (TeachInvitationState{2, std::nullopt, false, true}));
}

} // namespace
} // namespace quillotte
