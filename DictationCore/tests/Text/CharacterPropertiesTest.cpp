/*
 * Pins down how text is classified, at three sizes. A table runs each predicate over one visible
 * character held as UTF-8, which may consist of several code points; the scalar tests call the
 * overloads for a single code point, and the rest ask about whole texts. The last test covers the
 * conversions between scalars, UTF-8 and offsets. The levels can disagree about the same sign, so
 * a change to one predicate should be checked against all of them.
 */
#include "DictationCore/Text/CharacterProperties.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quillotte {
namespace {

// One row per character; the columns are the character classes.
struct ClassRow {
    // Also becomes part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    std::string character;
    // The classes overlap: the Roman numeral twelve is both letter and number, and a line feed is
    // both white space and newline. Rows are filled by position, so the order here must match the
    // table's columns.
    bool letter, number, whiteSpace, newline, punctuation, symbol, alphanumeric, upper, lower, emoji;
};

// GoogleTest finds this through the row's namespace and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const ClassRow& row, std::ostream* os) { *os << row.name; }

constexpr bool Y = true;
constexpr bool n = false;

// clang-format off
const ClassRow kRows[] = {
    //                                           letter num  ws   nl   punct sym  alnum upper lower emoji
    {"latinSmall",      "a",                      Y,    n,   n,   n,   n,    n,   Y,    n,    Y,    n},
    {"latinCapital",    "Q",                      Y,    n,   n,   n,   n,    n,   Y,    Y,    n,    n},
    {"decomposedCapE",  "E\u0301",                Y,    n,   n,   n,   n,    n,   Y,    Y,    n,    n},
    {"cjk",             "\u6F22",                 Y,    n,   n,   n,   n,    n,   Y,    n,    n,    n},
    {"digit",           "7",                      n,    Y,   n,   n,   n,    n,   Y,    n,    n,    n},
    {"arabicIndicSix",  "\u0666",                 n,    Y,   n,   n,   n,    n,   Y,    n,    n,    n},
    {"vulgarHalf",      "\u00BD",                 n,    Y,   n,   n,   n,    n,   Y,    n,    n,    n},
    {"superscriptTwo",  "\u00B2",                 n,    Y,   n,   n,   n,    n,   Y,    n,    n,    n},
    {"romanTwelve",     "\u216B",                 Y,    Y,   n,   n,   n,    n,   Y,    Y,    n,    n},
    {"space",           " ",                      n,    n,   Y,   n,   n,    n,   n,    n,    n,    n},
    {"tab",             "\t",                     n,    n,   Y,   n,   n,    n,   n,    n,    n,    n},
    {"noBreakSpace",    "\u00A0",                 n,    n,   Y,   n,   n,    n,   n,    n,    n,    n},
    {"lineFeed",        "\n",                     n,    n,   Y,   Y,   n,    n,   n,    n,    n,    n},
    {"crlf",            "\r\n",                   n,    n,   Y,   Y,   n,    n,   n,    n,    n,    n},
    {"lineSeparator",   "\u2028",                 n,    n,   Y,   Y,   n,    n,   n,    n,    n,    n},
    {"fullStop",        ".",                      n,    n,   n,   n,   Y,    n,   n,    n,    n,    n},
    {"hyphen",          "-",                      n,    n,   n,   n,   Y,    n,   n,    n,    n,    n},
    {"underscore",      "_",                      n,    n,   n,   n,   Y,    n,   n,    n,    n,    n},
    {"ellipsis",        "\u2026",                 n,    n,   n,   n,   Y,    n,   n,    n,    n,    n},
    {"emDash",          "\u2014",                 n,    n,   n,   n,   Y,    n,   n,    n,    n,    n},
    {"curlyApostrophe", "\u2019",                 n,    n,   n,   n,   Y,    n,   n,    n,    n,    n},
    {"euro",            "\u20AC",                 n,    n,   n,   n,   n,    Y,   n,    n,    n,    n},
    {"plus",            "+",                      n,    n,   n,   n,   n,    Y,   n,    n,    n,    n},
    {"copyrightText",   "\u00A9",                 n,    n,   n,   n,   n,    Y,   n,    n,    n,    n},
    {"grinning",        "\U0001F600",             n,    n,   n,   n,   n,    Y,   n,    n,    n,    Y},
    {"thumbsSkinTone",  "\U0001F44D\U0001F3FD",   n,    n,   n,   n,   n,    Y,   n,    n,    n,    Y},
    {"heartSelector",   "\u2764\uFE0F",           n,    n,   n,   n,   n,    Y,   n,    n,    n,    Y},
    {"heartText",       "\u2764",                 n,    n,   n,   n,   n,    Y,   n,    n,    n,    n},
    {"keycapOne",       "1\uFE0F\u20E3",          n,    Y,   n,   n,   n,    n,   Y,    n,    n,    Y},
    {"flag",            "\U0001F1EB\U0001F1F7",   n,    n,   n,   n,   n,    Y,   n,    n,    n,    Y},
    {"titlecaseDz",     "\u01C5",                 Y,    n,   n,   n,   n,    n,   Y,    n,    n,    n},
    {"empty",           "",                       n,    n,   n,   n,   n,    n,   n,    n,    n,    n},
};
// clang-format on

class CharacterClasses : public ::testing::TestWithParam<ClassRow> {};

// Several rows differ by one code point. The heart counts as emoji only with its variation
// selector. The keycap is emoji and number at once, but no symbol. The titlecase letter is neither
// upper nor lower case. A carriage return with its line feed is one newline character, and the
// empty string belongs to no class.
TEST_P(CharacterClasses, OfOneCharacter) {
    const ClassRow& row = GetParam();
    const std::string_view c = row.character;
    EXPECT_EQ(isLetter(c), row.letter);
    EXPECT_EQ(isNumber(c), row.number);
    EXPECT_EQ(isWhiteSpace(c), row.whiteSpace);
    EXPECT_EQ(isNewline(c), row.newline);
    EXPECT_EQ(isPunctuation(c), row.punctuation);
    EXPECT_EQ(isSymbol(c), row.symbol);
    EXPECT_EQ(isAlphanumeric(c), row.alphanumeric);
    EXPECT_EQ(isUppercase(c), row.upper);
    EXPECT_EQ(isLowercase(c), row.lower);
    EXPECT_EQ(isEmoji(c), row.emoji);
}

// Naming tests after their rows lets a single character be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(CharacterProperties, CharacterClasses, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterProperties, Scalars) {
    EXPECT_TRUE(isApostropheLike(U'\''));
    EXPECT_TRUE(isApostropheLike(U'\u2019'));
    // Only the straight and the right curly mark count; the left quote and the backtick do not.
    EXPECT_FALSE(isApostropheLike(U'\u2018'));
    EXPECT_FALSE(isApostropheLike(U'`'));
    EXPECT_TRUE(isApostropheLike(std::string_view("\u2019")));
    // The text form asks about exactly one character, so two apostrophes fail.
    EXPECT_FALSE(isApostropheLike(std::string_view("''")));
    EXPECT_TRUE(isDecimalDigit(U'\u0666'));
    // The half sign is a number in the table above but no decimal digit, so the two tests are not
    // interchangeable.
    EXPECT_FALSE(isDecimalDigit(U'\u00BD'));
    EXPECT_TRUE(isNonspacingMark(U'\u0301'));
    // A combining mark is alphanumeric without being a letter, so alphanumeric is wider than
    // letter or number.
    EXPECT_TRUE(isAlphanumeric(U'\u0301'));
    EXPECT_FALSE(isLetter(U'\u0301'));
    EXPECT_TRUE(hasEmojiPresentation(U'\U0001F600'));
    // The bare heart is pictographic yet shown as text by default, which is why the table's heart
    // needs a selector.
    EXPECT_FALSE(hasEmojiPresentation(U'\u2764'));
    EXPECT_TRUE(isPictographic(U'\u2764'));
    EXPECT_TRUE(isPictographic(U'\u00A9'));
    EXPECT_FALSE(isPictographic(U'a'));
    EXPECT_TRUE(isUppercase(U'\u216B'));
    EXPECT_TRUE(isHorizontalWhiteSpace(U'\t'));
    EXPECT_TRUE(isHorizontalWhiteSpace(U'\u3000'));
    EXPECT_FALSE(isHorizontalWhiteSpace(U'\n'));
    EXPECT_FALSE(isHorizontalWhiteSpace(U'\u2028'));
    // The hash sign has the Unicode property because it can start a keycap, so the property alone
    // does not make a character an emoji.
    EXPECT_TRUE(hasEmojiProperty(U'#'));
    EXPECT_TRUE(hasEmojiProperty(U'\u2764'));
    EXPECT_FALSE(hasEmojiProperty(U'a'));
    EXPECT_FALSE(isLetter(replacementCharacter));
    EXPECT_TRUE(isSymbol(replacementCharacter));
}

TEST(CharacterProperties, WholeTextTests) {
    // White space alone satisfies both columns, so the second can never be false where the first
    // is true. Empty text passes both, and a caller that needs content must test for it
    // separately. Symbols such as the euro sign are not punctuation and fail both.
    struct Row { const char* text; bool allWhiteSpace; bool allWhiteSpaceOrPunctuation; };
    // clang-format off
    const Row rows[] = {
        {"",                      true,  true},
        {" \t\r\n\u00A0\u2029",   true,  true},
        {" ... ?! \u2014 ,",      false, true},
        {"\u2026a",               false, false},
        {"\u20AC",                false, false},
        {"\U0001F600",            false, false},
        {" 7 ",                   false, false},
        {"(\u201Cok\u201D)",      false, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(isAllWhiteSpace(row.text), row.allWhiteSpace);
        EXPECT_EQ(isAllWhiteSpaceOrPunctuation(row.text), row.allWhiteSpaceOrPunctuation);
    }
}

TEST(CharacterProperties, HasNumberCharacter) {
    EXPECT_TRUE(hasNumberCharacter("meet at 4"));
    EXPECT_TRUE(hasNumberCharacter("\u00BD cup"));
    EXPECT_TRUE(hasNumberCharacter("\u0663"));
    EXPECT_TRUE(hasNumberCharacter("1\uFE0F\u20E3"));
    EXPECT_FALSE(hasNumberCharacter("four o clock"));
    EXPECT_FALSE(hasNumberCharacter(""));
    // This byte cannot occur in valid UTF-8; the answer is a plain no.
    EXPECT_FALSE(hasNumberCharacter("\xFF"));
}

TEST(CharacterProperties, ScalarsRoundTrip) {
    // The zero at the end checks that text is handled by length, as a zero-terminated string would
    // lose it.
    const std::vector<UnicodeScalar> scalars{U'a', U'\u00E9', U'\U0001F600', 0};
    EXPECT_EQ(decodeScalars(encodeScalars(scalars)), scalars);
    // Surrogates and values above 0x10FFFF have no UTF-8 form and are written as the replacement
    // character.
    EXPECT_EQ(encodeScalar(0xD800), "\uFFFD");
    EXPECT_EQ(encodeScalar(0x110000), "\uFFFD");
    EXPECT_EQ(firstScalar("\u00E9x"), U'\u00E9');
    EXPECT_EQ(lastScalar("x\U0001F600"), U'\U0001F600');
    EXPECT_EQ(firstScalar(""), std::nullopt);
    // The letters take 1, 2 and 1 bytes, so two scalars end at byte 3.
    EXPECT_EQ(byteOffsetFromScalarOffset("a\u00E9b", 2), 3u);
    // The text has only three scalars; an offset past the end gives no value and is not cut to the
    // length.
    EXPECT_EQ(byteOffsetFromScalarOffset("a\u00E9b", 4), std::nullopt);
    EXPECT_EQ(scalarOffsetFromByteOffset("a\u00E9b", 3), 2u);
    // Byte 2 lies inside the two-byte letter, so no scalar offset matches it.
    EXPECT_EQ(scalarOffsetFromByteOffset("a\u00E9b", 2), std::nullopt);
}

} // namespace
} // namespace quillotte
