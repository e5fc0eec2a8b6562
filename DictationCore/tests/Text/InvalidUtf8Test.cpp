/*
 * Feeds ill-formed UTF-8 to the text functions and checks that each broken piece acts as one
 * U+FFFD. A table fixes how bytes decode to scalars, and two tests then follow broken text through
 * segmentation, normalization, folding and UTF-16. The last test glues random pieces together and
 * checks relations between functions instead of fixed results. Ranges refer to the original bytes,
 * while returned strings hold the repaired text, so the two can differ in length.
 */
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Utf16.h"
#include "DictationCore/Text/Utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <ostream>

namespace quillotte {
namespace {

using ::testing::ElementsAre;

struct DecodeRow {
    const char* name;
    std::string bytes;
    std::vector<UnicodeScalar> scalars;  // each maximal ill-formed subpart is one U+FFFD
};

void PrintTo(const DecodeRow& row, std::ostream* os) { *os << row.name; }

// Short name that keeps the table columns aligned.
constexpr UnicodeScalar R = replacementCharacter;

// clang-format off
const DecodeRow kDecodeRows[] = {
    {"wellFormed",             "a\u00E9\u20AC\U0001F600",       {U'a', 0xE9, 0x20AC, 0x1F600}},
    {"loneContinuation",       "a\x80" "b",                     {U'a', R, U'b'}},
    {"twoContinuations",       "\x80\xBF",                      {R, R}},
    {"truncatedTwoByte",       "\xC3",                          {R}},
    {"truncatedThreeByte",     "\xE2\x82" "x",                  {R, U'x'}},
    {"truncatedFourByte",      "\xF0\x9F\x98",                  {R}},
    {"overlongSlash",          "\xC0\xAF",                      {R, R}},
    {"overlongThreeByte",      "\xE0\x80\xAF",                  {R, R, R}},
    {"encodedSurrogate",       "\xED\xA0\x80",                  {R, R, R}},
    {"aboveMaximum",           "\xF4\x90\x80\x80",              {R, R, R, R}},
    {"invalidLead",            "\xF5\xFF\xFE",                  {R, R, R}},
    {"leadThenAscii",          "\xE2" "ab",                     {R, U'a', U'b'}},
    {"embeddedNul",            std::string("a\0b", 3),          {U'a', 0, U'b'}},
};
// clang-format on

class Decoding : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(Decoding, ReplacesEachIllFormedSubpart) {
    const DecodeRow& row = GetParam();
    // A cut-off sequence such as E2 82 collapses to one replacement, because it is the valid start
    // of a longer one. F4 90 80 80 gives four, since 90 cannot follow F4 and each remaining byte
    // then stands alone.
    EXPECT_EQ(decodeScalars(row.bytes), row.scalars);
    EXPECT_EQ(scalarCount(row.bytes), row.scalars.size());
    const std::string repaired = sanitizedUtf8(row.bytes);
    EXPECT_TRUE(isValidUtf8(repaired));
    // Repair must not change the scalar sequence, so decoding the repaired text gives the same
    // list as decoding the raw bytes.
    EXPECT_EQ(decodeScalars(repaired), row.scalars);
    // Taking back() relies on each row having at least one scalar, so an empty row cannot be added
    // to this table.
    EXPECT_EQ(lastScalar(row.bytes), row.scalars.back());
}

INSTANTIATE_TEST_SUITE_P(Utf8, Decoding, ::testing::ValuesIn(kDecodeRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InvalidUtf8, GraphemesSpanTheOriginalBytes) {
    // The literal is split before the a because a hex escape takes as many hex digits as follow,
    // and a is one of them.
    const std::string text = "e\x80\xE2\x82" "a\u0301";
    // The stray 80 covers one byte and the cut-off E2 82 covers two, though each is reported as a
    // single U+FFFD, which takes three bytes when written out.
    EXPECT_THAT(characterRanges(text), ElementsAre(ByteRange{0, 1}, ByteRange{1, 2}, ByteRange{2, 4}, ByteRange{4, 7}));
    EXPECT_THAT(characters(text), ElementsAre("e", "\uFFFD", "\uFFFD", "a\u0301"));
    EXPECT_EQ(characterCount(text), 4u);
    EXPECT_EQ(lastCharacter(text), "a\u0301");
    EXPECT_EQ(characterPrefix(text, 2), "e\uFFFD");
    EXPECT_EQ(lastCharacter("ok\xF0\x9F"), "\uFFFD");
}

TEST(InvalidUtf8, EveryOperationGivesWellFormedText) {
    // Eight scalars: a lone lead byte, E, the combining acute, four letters and a byte that is
    // never valid. None lies above U+FFFF, so the UTF-16 length is also 8.
    const std::string bad = "\xC3" "E\xCC\x81mile\xFF";
    for (const std::string& out : {nfc(bad), nfd(bad), lowercased(bad), uppercased(bad), caseFolded(bad),
                                   diacriticFolded(bad), comparisonFold(bad), capitalizedWord(bad)}) {
        EXPECT_TRUE(isValidUtf8(out)) << out;
    }
    EXPECT_EQ(nfc(bad), "\uFFFD\u00C9mile\uFFFD");
    EXPECT_EQ(comparisonFold(bad), "\uFFFDemile\uFFFD");
    EXPECT_TRUE(canonicallyEqual(bad, "\uFFFD\u00C9mile\uFFFD"));
    // Equal texts must hash alike, so hashing has to treat a broken byte as if U+FFFD had been
    // written there.
    EXPECT_EQ(canonicalHash(bad), canonicalHash("\uFFFD\u00C9mile\uFFFD"));
    EXPECT_EQ(utf16Length(bad), 8u);
    EXPECT_EQ(toUtf16(bad), u"\uFFFDE\u0301mile\uFFFD");
    // U+FFFD is a symbol, neither white space nor punctuation, so a text made of one bad byte does
    // not count as blank.
    EXPECT_FALSE(isAllWhiteSpaceOrPunctuation("\xFF"));
}

// Texts glued from well-formed and broken pieces, with a fixed seed: every
// operation must keep its invariants on all of them.
TEST(InvalidUtf8, InvariantsHoldOnMixedInput) {
    // Neighbouring pieces can join into something well formed: C3 followed by 80 is the valid
    // encoding of U+00C0. Joiners, modifiers, marks and jamo are included because they merge
    // characters across the seams.
    const std::string pieces[] = {"a", " ", "\r", "\n", "\u00E9", "\u0301", "\u200D", "\U0001F468", "\U0001F3FD",
                                  "\U0001F1EB", "\uFE0F", "\u20E3", "\x80", "\xC3", "\xE2\x82", "\xF0\x9F\x98",
                                  "\xED\xA0\x80", "\xFF", "\u1112", "\u1161", "'", "\u2019", "."};
    std::mt19937 random(20240611);
    // The standard fixes the output of mt19937 but not the algorithm of this distribution, so
    // another standard library may build different texts from the same seed.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // The length counts pieces, not bytes, and may be zero, so the empty text is covered too.
        for (int k = length(random); k > 0; --k) text += pieces[pick(random)];
        // Puts the escaped text into a failure report, which is what lets a failing round be
        // reproduced on its own.
        SCOPED_TRACE(::testing::PrintToString(text));

        const std::vector<std::size_t> b = characterBoundaries(text);
        // The structure of the boundary list is asserted rather than expected, because the checks
        // below index into it.
        ASSERT_EQ(b.front(), 0u);
        ASSERT_EQ(b.back(), text.size());
        ASSERT_TRUE(std::is_sorted(b.begin(), b.end()));
        // Together with the sort check this makes the offsets strictly increasing, so no character
        // is empty.
        ASSERT_EQ(std::adjacent_find(b.begin(), b.end()), b.end());
        EXPECT_EQ(characterCount(text), b.size() - 1);
        for (std::size_t offset : b) EXPECT_TRUE(scalarOffsetFromByteOffset(text, offset).has_value());
        // Empty text has the single boundary 0, and b.size() - 2 would wrap around for it.
        if (!text.empty()) {
            EXPECT_EQ(lastCharacterRange(text), (ByteRange{b[b.size() - 2], b.back()}));
            EXPECT_EQ(firstCharacterRange(text), (ByteRange{b[0], b[1]}));
        }

        const std::string repaired = sanitizedUtf8(text);
        // Replacing broken bytes must leave the segmentation alone, as U+FFFD breaks in the same
        // places as the piece it stands for.
        EXPECT_EQ(characterCount(repaired), characterCount(text));
        std::string rebuilt;
        for (const std::string& c : characters(text)) rebuilt += c;
        EXPECT_EQ(rebuilt, repaired);

        const std::size_t units = utf16Length(text);
        EXPECT_EQ(toUtf16(text).size(), units);
        EXPECT_EQ(fromUtf16(toUtf16(text)), repaired);
        // The index one past the last character maps to the end of the text.
        EXPECT_EQ(utf16OffsetFromCharacterIndex(text, b.size() - 1), units);
        EXPECT_EQ(clampUtf16OffsetToCharacterBoundary(text, units + 1), units);

        EXPECT_TRUE(isValidUtf8(nfc(text)));
        EXPECT_TRUE(canonicallyEqual(nfd(text), text));
        EXPECT_EQ(canonicalHash(nfd(text)), canonicalHash(text));
        EXPECT_TRUE(comparisonEqual(uppercased(text), lowercased(text)));
    }
}

} // namespace
} // namespace quillotte
