/*
 * Checks the functions that split UTF-8 text into user-perceived characters, which can span
 * several Unicode scalars and many bytes. A table drives three independent ways of counting the
 * same text, so the counter, the string list and the byte ranges have to agree. The remaining
 * tests pin exact byte offsets and the slices built on them, then move to boundary queries and
 * canonical comparison. Expected offsets are in bytes of the input, while prefix, suffix and index
 * arguments count characters.
 */
#include "DictationCore/Text/Graphemes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

namespace quillotte {
namespace {

using ::testing::ElementsAre;

struct CountRow {
    const char* name;
    std::string text;
    std::size_t characters;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. A failing row is then shown by name.
void PrintTo(const CountRow& row, std::ostream* os) { *os << row.name; }

// clang-format off
const CountRow kCountRows[] = {
    {"empty",               "",                                                                 0},
    {"ascii",               "hello",                                                            5},
    {"crlfIsOne",           "a\r\nb",                                                           3},
    {"crThenCrlf",          "\r\r\n",                                                           2},
    {"lfThenCr",            "\n\r",                                                             2},
    {"precomposedE",        "caf\u00E9",                                                        4},
    {"combiningAcute",      "cafe\u0301",                                                       4},
    {"stackedMarks",        "a\u0301\u0323\u0308b",                                             2},
    {"skinTone",            "\U0001F44D\U0001F3FD",                                             1},
    {"zwjFamily",           "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",       1},
    {"flag",                "\U0001F1EB\U0001F1F7",                                             1},
    {"twoFlags",            "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA",                         2},
    {"keycap",              "1\uFE0F\u20E3",                                                    1},
    {"heartWithSelector",   "\u2764\uFE0F",                                                     1},
    {"hangulSyllableJamo",  "\u1112\u1161\u11AB",                                               1},
    {"mixed",               "Hi \U0001F44B\U0001F3FB, e\u0301t\u00E9!\r\n",                     11},
};
// clang-format on

class GraphemeCount : public ::testing::TestWithParam<CountRow> {};

// In the row "mixed", the waving hand with its skin tone, the e with a combining accent and the
// final CR LF count as one character each, which gives 11.
TEST_P(GraphemeCount, CountsUserPerceivedCharacters) {
    const CountRow& row = GetParam();
    EXPECT_EQ(characterCount(row.text), row.characters);
    EXPECT_EQ(characters(row.text).size(), row.characters);
    EXPECT_EQ(characterRanges(row.text).size(), row.characters);
}

// The row name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Graphemes, GraphemeCount, ::testing::ValuesIn(kCountRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Graphemes, RangesCoverTheTextInOrder) {
    // Byte lengths are 1 for the a, 4 + 4 for the emoji and its modifier, 1 + 2 for the accented
    // e, and 1 + 1 for CR LF. The running sums are the boundaries 0, 1, 9, 12 and 14.
    const std::string text = "a\U0001F44D\U0001F3FDe\u0301\r\n";
    EXPECT_THAT(characterRanges(text),
                ElementsAre(ByteRange{0, 1}, ByteRange{1, 9}, ByteRange{9, 12}, ByteRange{12, 14}));
    EXPECT_THAT(characterBoundaries(text), ElementsAre(0u, 1u, 9u, 12u, 14u));
    // Empty text still has one boundary, so the number of boundaries is the character count plus
    // one even here.
    EXPECT_THAT(characterBoundaries(""), ElementsAre(0u));
    EXPECT_THAT(characters(text), ElementsAre("a", "\U0001F44D\U0001F3FD", "e\u0301", "\r\n"));
}

TEST(Graphemes, PrefixSuffixAndIndexNeverSplitACharacter) {
    // Three characters: the accented e at bytes 0 to 3, the flag at 3 to 11 and the x at 11 to 12.
    const std::string text = "e\u0301\U0001F1EB\U0001F1F7x";
    EXPECT_EQ(characterPrefix(text, 1), "e\u0301");
    EXPECT_EQ(characterPrefix(text, 2), "e\u0301\U0001F1EB\U0001F1F7");
    // A count larger than the text gives the whole text for a prefix or suffix, and an empty
    // string when dropping. Only lookups by index report a miss.
    EXPECT_EQ(characterPrefix(text, 10), text);
    EXPECT_EQ(characterPrefix(text, 0), "");
    EXPECT_EQ(characterSuffix(text, 2), "\U0001F1EB\U0001F1F7x");
    EXPECT_EQ(characterSuffix(text, 10), text);
    EXPECT_EQ(droppingFirstCharacters(text, 1), "\U0001F1EB\U0001F1F7x");
    EXPECT_EQ(droppingFirstCharacters(text, 5), "");
    EXPECT_EQ(droppingLastCharacters(text, 1), "e\u0301\U0001F1EB\U0001F1F7");
    EXPECT_EQ(characterAt(text, 1), "\U0001F1EB\U0001F1F7");
    // Valid indexes are 0 to 2, so an index equal to the character count already yields nullopt.
    EXPECT_EQ(characterAt(text, 3), std::nullopt);
    EXPECT_EQ(characterRangeAt(text, 2), (ByteRange{11, 12}));
}

TEST(Graphemes, FirstAndLastCharacter) {
    EXPECT_EQ(firstCharacter(""), std::nullopt);
    EXPECT_EQ(lastCharacter(""), std::nullopt);
    EXPECT_EQ(firstCharacter("\r\nx"), "\r\n");
    EXPECT_EQ(lastCharacter("x\r\n"), "\r\n");
    EXPECT_EQ(firstCharacter("ab"), "a");
    EXPECT_EQ(lastCharacter("ab"), "b");
    EXPECT_EQ(firstCharacter("e\u0301x"), "e\u0301");
    EXPECT_EQ(lastCharacter("xe\u0301"), "e\u0301");
    EXPECT_EQ(lastCharacter("ok \U0001F468\u200D\U0001F469\u200D\U0001F467"),
              "\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // Regional indicators pair up from the start of a run. A backward search that looked only at
    // the final scalar would return half a flag.
    EXPECT_EQ(lastCharacter("\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"), "\U0001F1E9\U0001F1EA");
}

TEST(Graphemes, BoundaryQueries) {
    const std::string text = "ae\u0301b";  // boundaries 0 1 4 5
    EXPECT_TRUE(isCharacterBoundary(text, 1));
    // Byte 2 starts the combining accent, so it is a scalar boundary but not a character boundary.
    // Byte 3 lies inside the accent's two-byte sequence.
    EXPECT_FALSE(isCharacterBoundary(text, 2));
    EXPECT_FALSE(isCharacterBoundary(text, 3));
    EXPECT_TRUE(isCharacterBoundary(text, 5));
    EXPECT_FALSE(isCharacterBoundary(text, 6));
    EXPECT_EQ(characterBoundaryAtOrBefore(text, 3), 1u);
    EXPECT_EQ(characterBoundaryAtOrBefore(text, 4), 4u);
    // Offsets past the end clamp to the text size, whereas isCharacterBoundary answers false for
    // them.
    EXPECT_EQ(characterBoundaryAtOrBefore(text, 99), 5u);
}

TEST(Graphemes, CanonicalCharactersCompareByEquivalence) {
    EXPECT_EQ(canonicalCharacters("cafe\u0301"), canonicalCharacters("caf\u00E9"));
    EXPECT_THAT(canonicalCharacters("e\u0301"), ElementsAre("\u00E9"));
}

} // namespace
} // namespace quillotte
