/*
 * Checks how running text is shortened for display and pins the preview's constants. Text is
 * trimmed first and then counted; if it is over the limit, its tail is shown behind an ellipsis,
 * starting after the first space in that tail so that no cut word appears.
 */
#include "DictationCore/Preview/LiveTextPreview.h"

#include <gtest/gtest.h>

#include <string>

namespace quillotte {
namespace {

std::string repeated(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// Made a std::string so it can be joined with + in the table. It must stay above the table, which
// reads it during static initialisation.
const std::string kEllipsis(LiveTextPreview::ellipsis);

struct DisplayRow {
    const char* name;
    std::string text;
    // Counts visible characters, not bytes: an emoji with a skin tone is one. The ellipsis comes
    // on top, so a cut text may show 201.
    int limit;
    // A space counts as a break only when it is a character by itself. With limit 5, "x", a space
    // carrying an accent and "yyy" are five characters without a break, so the whole tail stays.
    std::string shown;
};
// gtest finds this by argument-dependent lookup and prints the row's name instead of its fields.
void PrintTo(const DisplayRow& row, std::ostream* os) { *os << row.name; }

// clang-format off
const DisplayRow kDisplayRows[] = {
    {"trimsSpaces",              "  hello  ",                                     200, "hello"},
    {"trimsLineBreaks",          "\n\thello there\r\n",                           200, "hello there"},
    {"onlyWhiteSpaceIsEmpty",    " \n ",                                          200, ""},
    {"exactlyAtLimit",           repeated("a", 200),                              200, repeated("a", 200)},
    // 250 characters; the last 200 begin inside "bbbb", so the cut word goes.
    {"cutWordIsDropped",         repeated("a", 46) + " bbbbbbbb " + repeated("c", 194), 200,
                                 kEllipsis + repeated("c", 194)},
    {"noSpaceKeepsWholeTail",    repeated("x", 250),                              200, kEllipsis + repeated("x", 200)},
    {"cutAtSpaceNearTheEnd",     repeated("x", 250) + " y",                       5,   kEllipsis + "y"},
    {"spaceOpensTheTail",        "abcdef gh",                                     3,   kEllipsis + "gh"},
    {"spaceInsideACharacter",    repeated("x", 20) + " \u0301" + repeated("y", 3), 5,  kEllipsis + "x \u0301yyy"},
    {"lengthInCharacters",       repeated("e\u0301", 5) + " " + repeated("\U0001F44D\U0001F3FD", 3), 4,
                                 kEllipsis + repeated("\U0001F44D\U0001F3FD", 3)},
    {"trimBeforeCounting",       "   " + repeated("z", 10) + "   ",               10,  repeated("z", 10)},
    {"zeroLimit",                "hello",                                         0,   kEllipsis},
};
// clang-format on

class DisplayText : public ::testing::TestWithParam<DisplayRow> {};

TEST_P(DisplayText, Shortens) {
    EXPECT_EQ(LiveTextPreview::displayText(GetParam().text, GetParam().limit), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(LiveTextPreview, DisplayText, ::testing::ValuesIn(kDisplayRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LiveTextPreview, Constants) {
    EXPECT_EQ(LiveTextPreview::timing, seconds(1));
    EXPECT_EQ(LiveTextPreview::windowSeconds, 6.0);
    EXPECT_EQ(LiveTextPreview::characterLimit, 200);
    // Spelled as bytes, so the check does not depend on the source file's encoding.
    EXPECT_EQ(LiveTextPreview::ellipsis, "\xE2\x80\xA6");
    EXPECT_EQ(LiveTextPreview::heardSoFar, "Heard so far");
}

} // namespace
} // namespace quillotte
