/*
 * Checks how text such as "fn+shift" becomes a modifier chord and how a chord is read out in
 * words. Parsing is tolerant of case, spaces and doubled plus signs but refuses unknown keys,
 * while the spoken form works on the raw text without normalizing it.
 */
#include "DictationCore/Hotkey/EditChordText.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using namespace EditChordText;

TEST(EditChordText, ParsesChords) {
    for (const char* text : {"Fn+Shift", " fn + shift "}) {
        SCOPED_TRACE(text);
        const auto chord = parseModifierChord(text);
        ASSERT_TRUE(chord);
        EXPECT_EQ(chord->name, "fn+shift");
        EXPECT_EQ(chord->requiredFlags, 0x820000u);
        // Required and forbidden flags together make 0x9E0000, so the modifiers left out of the
        // chord are the forbidden ones: 0x9E0000 less 0x820000 gives 0x1C0000.
        EXPECT_EQ(chord->forbiddenFlags, 0x1C0000u);
    }
    const auto cmdOption = parseModifierChord("cmd+option");
    ASSERT_TRUE(cmdOption);
    EXPECT_EQ(cmdOption->requiredFlags, 0x180000u);
    EXPECT_EQ(cmdOption->forbiddenFlags, 0x860000u);
    EXPECT_EQ(cmdOption->keyCodes, (std::set<std::int64_t>{55, 58, 61}));
    EXPECT_EQ(parseModifierChord("shift+fn")->name, "shift+fn");
    EXPECT_EQ(parseModifierChord("fn++shift")->name, "fn+shift");
    // Two parts are enough even when they name the same key; a lone "fn" is refused below.
    EXPECT_EQ(parseModifierChord("fn+fn")->requiredFlags, 0x800000u);
    // An empty part between plus signs is skipped, but one holding only a space is an error, as is
    // a line break.
    for (const char* bad : {"fn", "", "+", "fn+hyper", "fn+ +shift", "fn+shift\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseModifierChord(bad));
    }
    EXPECT_EQ(defaultEditChord(), *parseModifierChord("fn+shift"));
}

TEST(EditChordText, SpeaksChords) {
    // clang-format off
    const std::pair<const char*, const char*> rows[] = {
        {"fn",                     "fn"},
        {"option",                 "option"},
        {"fn+shift",               "fn and shift"},
        {"fn++shift",              "fn and shift"},
        {"control+option+command", "control, alt and super"},
        {"Fn + Shift",             "Fn  and  Shift"},
        {"a+b+c+d",                "a, b, c and d"},
    };
    // clang-format on
    for (const auto& [chord, spoken] : rows) EXPECT_EQ(chordSpokenText(chord), spoken) << chord;
}

} // namespace
} // namespace quillotte
