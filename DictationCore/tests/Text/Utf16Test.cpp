/*
 * Checks conversion between UTF-8 text and UTF-16, and between offsets counted in bytes, scalars,
 * characters and UTF-16 units. One shared sample mixes one-, two- and four-byte scalars with an
 * emoji that carries a modifier, so the four ways of counting drift apart. Offsets that fall
 * inside a unit of the target kind, or past the end, give nullopt; clamping is the exception and
 * moves back to a valid position.
 */
#include "DictationCore/Text/Utf16.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quillotte {
namespace {

struct LengthRow {
    const char* name;
    std::string text;
    std::size_t utf16;
};

void PrintTo(const LengthRow& row, std::ostream* os) { *os << row.name; }

// clang-format off
const LengthRow kLengthRows[] = {
    {"empty",        "",                                                            0},
    {"ascii",        "abc",                                                         3},
    {"bmpAccent",    "caf\u00E9",                                                   4},
    {"combining",    "cafe\u0301",                                                  5},
    {"astralEmoji",  "\U0001F600",                                                  2},
    {"skinTone",     "\U0001F44D\U0001F3FD",                                        4},
    {"flag",         "\U0001F1EB\U0001F1F7",                                        4},
    {"zwjFamily",    "\U0001F468\u200D\U0001F469\u200D\U0001F467",                  8},
    {"mathBold",     "\U0001D400b",                                                 3},
    {"crlf",         "\r\n",                                                        2},
};
// clang-format on

class Utf16Lengths : public ::testing::TestWithParam<LengthRow> {};

TEST_P(Utf16Lengths, CountsCodeUnits) {
    const LengthRow& row = GetParam();
    EXPECT_EQ(utf16Length(row.text), row.utf16);
    EXPECT_EQ(toUtf16(row.text).size(), row.utf16);
    // The round trip gives back the same bytes because the rows are well formed. Broken input
    // would come back repaired.
    EXPECT_EQ(fromUtf16(toUtf16(row.text)), row.text);
}

INSTANTIATE_TEST_SUITE_P(Utf16, Utf16Lengths, ::testing::ValuesIn(kLengthRows),
                         [](const auto& info) { return std::string(info.param.name); });

// "a😀é👍🏽": bytes a=0, 😀=1..5, é=5..7, 👍=7..11, 🏽=11..15
//             UTF-16 a=0, 😀=1..3, é=3, 👍=4..6, 🏽=6..8
const std::string kText = "a\U0001F600\u00E9\U0001F44D\U0001F3FD";

TEST(Utf16, ByteAndUtf16OffsetsConvertBothWays) {
    // The table is keyed by UTF-16 offset. Offsets 2, 5 and 7 split a surrogate pair and have no
    // byte offset, and 8 is the end, which is valid.
    struct Row { std::size_t utf16; std::optional<std::size_t> byte; };
    // clang-format off
    const Row rows[] = {
        {0, 0}, {1, 1}, {2, std::nullopt}, {3, 5}, {4, 7}, {5, std::nullopt}, {6, 11}, {7, std::nullopt},
        {8, 15}, {9, std::nullopt},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.utf16);
        EXPECT_EQ(byteOffsetFromUtf16Offset(kText, row.utf16), row.byte);
        // The way back is tested only where a byte offset exists.
        if (row.byte) {
            EXPECT_EQ(utf16OffsetFromByteOffset(kText, *row.byte), row.utf16);
        }
    }
    EXPECT_EQ(utf16OffsetFromByteOffset(kText, 2), std::nullopt);  // inside 😀
    // The sample is 15 bytes long, so 16 is past the end.
    EXPECT_EQ(utf16OffsetFromByteOffset(kText, 16), std::nullopt);
}

TEST(Utf16, ScalarAndUtf16OffsetsConvertBothWays) {
    // Scalars of kText: a, 😀, é, 👍, 🏽; and a text with a stray
    // continuation byte and a cut-off lead, each one scalar (U+FFFD).
    const std::string stray = "a\x80\xE2\x82z\U0001F600";
    // The text is held by pointer, so a row can choose either sample without copying it.
    struct Row { const char* name; const std::string* text; std::size_t scalars; std::optional<std::size_t> utf16; };
    // clang-format off
    const Row rows[] = {
        {"start",           &kText,  0, 0},
        {"afterAscii",      &kText,  1, 1},
        {"afterAstral",     &kText,  2, 3},
        {"afterTwoByte",    &kText,  3, 4},
        {"end",             &kText,  5, 8},
        {"pastEnd",         &kText,  6, std::nullopt},
        {"afterStrayByte",  &stray,  2, 2},
        {"afterCutLead",    &stray,  3, 3},
        {"strayEnd",        &stray,  5, 6},
        {"strayPastEnd",    &stray,  6, std::nullopt},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // In the stray sample each broken piece is one scalar and one UTF-16 unit. The five
        // scalars take 1 + 1 + 1 + 1 + 2 = 6 units.
        EXPECT_EQ(utf16OffsetFromScalarOffset(*row.text, row.scalars), row.utf16);
        if (row.utf16) {
            EXPECT_EQ(scalarOffsetFromUtf16Offset(*row.text, *row.utf16), row.scalars);
        }
    }
    EXPECT_EQ(scalarOffsetFromUtf16Offset(kText, 2), std::nullopt);  // inside 😀
    EXPECT_EQ(scalarOffsetFromUtf16Offset(kText, 9), std::nullopt);
    EXPECT_EQ(scalarOffsetFromUtf16Offset(stray, 5), std::nullopt);  // inside 😀
}

TEST(Utf16, CharacterIndexesAndUtf16Offsets) {
    // Characters: a, 😀, é, 👍🏽 (one character of four units).
    EXPECT_EQ(utf16OffsetFromCharacterIndex(kText, 0), 0u);
    EXPECT_EQ(utf16OffsetFromCharacterIndex(kText, 2), 3u);
    EXPECT_EQ(utf16OffsetFromCharacterIndex(kText, 3), 4u);
    // The last character takes four units, so the end of the text moves from 4 to 8 in a single
    // step.
    EXPECT_EQ(utf16OffsetFromCharacterIndex(kText, 4), 8u);
    EXPECT_EQ(utf16OffsetFromCharacterIndex(kText, 5), std::nullopt);

    EXPECT_EQ(characterIndexFromUtf16Offset(kText, 3), 2u);
    EXPECT_EQ(characterIndexFromUtf16Offset(kText, 4), 3u);
    // The byte conversion accepts offset 6, as a scalar starts there. The character conversion
    // refuses it.
    EXPECT_EQ(characterIndexFromUtf16Offset(kText, 6), std::nullopt);  // between emoji and its modifier
    EXPECT_EQ(characterIndexFromUtf16Offset(kText, 2), std::nullopt);  // inside a surrogate pair
    EXPECT_EQ(characterIndexFromUtf16Offset(kText, 8), 4u);
    EXPECT_EQ(characterIndexFromUtf16Offset(kText, 9), std::nullopt);
}

// Unlike the conversions, clamping gives a result for each offset here. Offsets 5, 6 and 7 go back
// to 4, where the emoji with its modifier begins, and 100 goes to the end at 8.
TEST(Utf16, ClampsToTheStartOfTheCharacter) {
    struct Row { std::size_t in; std::size_t out; };
    const Row rows[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 8}, {100, 8}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(clampUtf16OffsetToCharacterBoundary(kText, row.in), row.out);
    }
    EXPECT_EQ(clampUtf16OffsetToCharacterBoundary("", 3), 0u);
}

TEST(Utf16, SubstringByUtf16Range) {
    // The arguments are a start and a length, both in UTF-16 units.
    EXPECT_EQ(substringByUtf16Range(kText, 1, 2), "\U0001F600");
    EXPECT_EQ(substringByUtf16Range(kText, 3, 5), "\u00E9\U0001F44D\U0001F3FD");
    // An empty range at the very end is valid and differs from nullopt.
    EXPECT_EQ(substringByUtf16Range(kText, 8, 0), "");
    EXPECT_EQ(substringByUtf16Range(kText, 1, 1), std::nullopt);  // half a pair
    EXPECT_EQ(substringByUtf16Range(kText, 2, 1), std::nullopt);
    EXPECT_EQ(substringByUtf16Range(kText, 4, 5), std::nullopt);  // past the end
    // The sum of start and length would wrap around to 1, so a bounds check based on that sum
    // alone would let this range through.
    EXPECT_EQ(substringByUtf16Range(kText, SIZE_MAX, 2), std::nullopt);
}

TEST(Utf16, LoneSurrogatesBecomeReplacementCharacters) {
    // The two surrogates would form one emoji if adjacent. With the b between them each stands
    // alone and becomes its own U+FFFD.
    const std::u16string lone = {u'a', char16_t(0xD83D), u'b', char16_t(0xDE00)};
    EXPECT_EQ(fromUtf16(lone), "a\uFFFDb\uFFFD");
}

} // namespace
} // namespace quillotte
