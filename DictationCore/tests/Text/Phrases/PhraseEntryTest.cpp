/*
 * Checks how a phrase becomes a matching key and how entries are then found and replaced in
 * running text. Matching works on whole words, ignoring case and surrounding punctuation, and
 * scans from the left with the longest phrase preferred. Text outside a match has to come through
 * unchanged, spacing included. Each hit records the entry, the words as they stood in the text,
 * the replacement and the position of the first matched word.
 */
#include "DictationCore/Text/Phrases/PhraseEntry.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Gives readable ids that differ in the last byte, so expected hits can be written by number.
Uuid idOf(std::uint8_t n) {
    Uuid id;
    id.bytes[15] = n;
    return id;
}

PhraseEntry entry(std::uint8_t n, std::string_view phrase, std::string_view replacement) {
    auto made = PhraseEntry::make(idOf(n), phrase, replacement);
    EXPECT_TRUE(made.has_value()) << phrase;
    return *made;
}

TEST(PhraseEntry, MakesKeyAndWordCount) {
    const PhraseEntry e = entry(1, "New  York!", "NY");
    // The key is lower-cased, loses punctuation and has single spaces, while phrase keeps what was
    // typed.
    EXPECT_EQ(e.key, "new york");
    EXPECT_EQ(e.wordCount, 2u);
    EXPECT_EQ(e.phrase, "New  York!");
    // A phrase with no word in it has nothing to match on, so no entry is made.
    EXPECT_EQ(PhraseEntry::make(idOf(2), "?!", "x"), std::nullopt);
    EXPECT_EQ(entry(3, "\u00C9COLE", "x").key, "\u00E9cole") << "lower-cased, accents kept";
}

TEST(PhraseEntry, ReplacesLeftmostLongestOnWholeWords) {
    const std::vector<PhraseEntry> newYork = {entry(1, "new york", "New York")};
    const auto found = PhraseEntry::findHits("i love new   york!", newYork);
    EXPECT_EQ(found.text, "i love New York!");
    ASSERT_EQ(found.hits.size(), 1u);
    // The last field is the zero-based word index: i is 0, love is 1, so the match starts at 2.
    EXPECT_EQ(found.hits[0], (PhraseHit{idOf(1), "new   york", "New York", 2}));

    struct Row {
        const char* text;
        const char* expected;
    };
    // clang-format off
    const Row rows[] = {
        {"NEW YORK",          "New York"},
        {"New York",          "New York"},
        {"new\nyork",         "New York"},
        {"new-york",          "new-york"},
        {"new, york",         "new, york"},
        {"brand new yorkers", "brand new yorkers"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(PhraseEntry::findHits(row.text, newYork).text, row.expected);
    }

    const std::vector<PhraseEntry> nested = {entry(1, "new", "N"), entry(2, "new york", "NY")};
    EXPECT_EQ(PhraseEntry::findHits("new york", nested).text, "NY");
    // The longer phrase fails because yorker is a different word, and the shorter entry then
    // applies at the same place.
    EXPECT_EQ(PhraseEntry::findHits("new yorker", nested).text, "N yorker");

    // Matched words are used up. Once "new york" is replaced, york can no longer begin "york
    // city".
    const std::vector<PhraseEntry> overlapping = {entry(1, "new york", "A"), entry(2, "york city", "B")};
    const auto consumed = PhraseEntry::findHits("new york city", overlapping);
    EXPECT_EQ(consumed.text, "A city");
    ASSERT_EQ(consumed.hits.size(), 1u);
    EXPECT_EQ(consumed.hits[0].id, idOf(1));
}

TEST(PhraseEntry, FirstOfTwoEqualKeysWins) {
    // Both phrases reduce to the key "ok", so the list order decides and the second entry never
    // takes effect.
    const std::vector<PhraseEntry> entries = {entry(1, "ok", "first"), entry(2, "OK.", "second")};
    const auto found = PhraseEntry::findHits("so, ok then ok.", entries);
    EXPECT_EQ(found.text, "so, first then first.");
    ASSERT_EQ(found.hits.size(), 2u);
    EXPECT_EQ(found.hits[0], (PhraseHit{idOf(1), "ok", "first", 1}));
    EXPECT_EQ(found.hits[1], (PhraseHit{idOf(1), "ok", "first", 3}));
}

TEST(PhraseEntry, LeavesTextUnchangedWithoutMatch) {
    const std::vector<PhraseEntry> cafe = {entry(1, "cafe", "CAFE")};
    // The accented word does not match the plain key, and cafes is a longer word. Mixed white
    // space checks that the text is not rebuilt with single spaces.
    for (const std::string text : {"?!", "  Caf\u00E9,  au\tlait \r\n", "", "cafes"}) {
        SCOPED_TRACE(text);
        const auto found = PhraseEntry::findHits(text, cafe);
        EXPECT_EQ(found.text, text);
        EXPECT_TRUE(found.hits.empty());
    }
    EXPECT_EQ(PhraseEntry::findHits("cafe", {}).text, "cafe");
}

TEST(PhraseEntry, MatchesCanonicallyEquivalentWords) {
    const std::vector<PhraseEntry> cafe = {entry(1, "caf\u00E9", "X")};
    // The key holds the composed letter and the text the decomposed one, in a different case. The
    // exclamation mark lies outside the matched word and stays.
    EXPECT_EQ(PhraseEntry::findHits("Cafe\u0301!", cafe).text, "X!");
}

} // namespace
} // namespace quillotte
