/*
 * Checks which font names count as bold and when a change of the display preferences is announced.
 * The names go through a static function, one table row each; the fake is set by hand while a
 * callback counts.
 */
#include "Platform/Accessibility/FakeDisplayAccessibility.h"
#include "Platform/Accessibility/GSettingsDisplayAccessibility.h"

#include <gtest/gtest.h>

namespace quillotte::platform {
namespace {

TEST(GSettingsDisplayAccessibility, BoldFacesByName) {
    struct Row {
        const char* font;
        bool bold;
    };
    // clang-format off
    const Row rows[] = {
        {"Cantarell 11",               false},
        {"Cantarell Bold 11",          true},
        {"Noto Sans Semi-Bold 10",     true},
        {"Noto Sans ExtraBold 10",     false}, // one word: not taken apart
        {"Inter Heavy 10",             true},
        {"Boldini Sans 10",            false},
        {"",                           false},
    };
    // clang-format on
    for (const Row& row : rows) EXPECT_EQ(GSettingsDisplayAccessibility::namesBoldFace(row.font), row.bold) << row.font;
}

TEST(FakeDisplayAccessibility, ReportsEachChangeOnce) {
    FakeDisplayAccessibility fake;
    int changes = 0;
    fake.setOnChange([&] { ++changes; });
    fake.set({true, false});
    fake.set({true, false});
    fake.set({true, true});
    // Three calls make two changes: the first differs from what a new fake holds, the second
    // repeats it, the third turns the other flag on.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(fake.current(), (DisplayPreferences{true, true}));
}

} // namespace
} // namespace quillotte::platform
