/*
 * Checks the emoji vocabulary from its two sides, the titled groups of names and the map from name
 * to emoji. The first test ties the two together, the second decodes each value in the map and
 * checks its scalars, and the third looks up single names.
 */
#include "DictationCore/Text/Cues/EmojiVocabulary.h"

#include "DictationCore/Text/Utf8.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace quillotte {
namespace {

TEST(EmojiVocabulary, GroupsHoldEveryNameOnce) {
    const auto& groups = EmojiVocabulary::groups();
    // The loop below indexes expected by g, so a seventh group would read past its end; ASSERT
    // stops the test first.
    ASSERT_EQ(groups.size(), 6u);
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"Hands and people", 38}, {"Faces", 73}, {"Hearts and marks", 34},
        {"Things, work and food", 78}, {"Weather, places and animals", 55}, {"Time and the clock", 5}};
    std::unordered_set<std::string> seen;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].title, expected[g].first);
        EXPECT_EQ(groups[g].names.size(), expected[g].second) << groups[g].title;
        for (const auto& name : groups[g].names) {
            EXPECT_TRUE(seen.insert(name).second) << "duplicate " << name;
            EXPECT_TRUE(EmojiVocabulary::byName().contains(name)) << name;
        }
    }
    // 38 + 73 + 34 + 78 + 55 + 5 = 283. Each name seen is also looked for in the map, so equal
    // sizes mean that the map holds no name outside the groups.
    EXPECT_EQ(seen.size(), 283u);
    EXPECT_EQ(EmojiVocabulary::byName().size(), 283u);
    EXPECT_EQ(groups.front().names.front(), "thumbs up");
    EXPECT_EQ(groups.back().names.back(), "calendar spiral");
}

// Every value is one scalar, 29 distinct bases carry U+FE0F, none a skin tone.
TEST(EmojiVocabulary, ValuesAreSingleScalarsWithPresentationSelectors) {
    // Holds the base scalars as a set, so names that share an emoji count once.
    std::unordered_set<UnicodeScalar> withSelector;
    for (const auto& [name, emoji] : EmojiVocabulary::byName()) {
        const auto scalars = decodeScalars(emoji);
        ASSERT_FALSE(scalars.empty()) << name;
        if (scalars.size() == 2) {
            EXPECT_EQ(scalars[1], U'\uFE0F') << name;
            withSelector.insert(scalars[0]);
        } else {
            EXPECT_EQ(scalars.size(), 1u) << name;
        }
        // U+1F3FB to U+1F3FF are the five skin tone modifiers.
        for (auto s : scalars) EXPECT_FALSE(s >= 0x1F3FB && s <= 0x1F3FF) << name;
    }
    EXPECT_EQ(withSelector.size(), 29u);
}

// Only case is forgiven. Spaces are neither trimmed nor merged, and a plural works only if it is a
// name itself: "headphones" is one, "hearts" is not.
TEST(EmojiVocabulary, LooksUpLowerCasedNamesExactly) {
    const std::string redHeart = "\u2764\uFE0F";
    EXPECT_EQ(EmojiVocabulary::emoji("Heart"), redHeart);
    EXPECT_EQ(EmojiVocabulary::emoji("HEART"), redHeart);
    EXPECT_EQ(EmojiVocabulary::emoji("heart"), redHeart);
    EXPECT_EQ(EmojiVocabulary::emoji("hearts"), std::nullopt);
    EXPECT_EQ(EmojiVocabulary::emoji(" heart"), std::nullopt);
    EXPECT_EQ(EmojiVocabulary::emoji("thumbs  up"), std::nullopt);
    EXPECT_EQ(EmojiVocabulary::emoji("thumbs up"), "\U0001F44D");
    EXPECT_EQ(EmojiVocabulary::emoji("headphone"), "\U0001F3A7");
    EXPECT_EQ(EmojiVocabulary::emoji("headphones"), "\U0001F3A7");
    EXPECT_EQ(EmojiVocabulary::emoji("tick"), "\u2705");
    EXPECT_EQ(EmojiVocabulary::emoji("check mark"), "\u2705");
    EXPECT_EQ(EmojiVocabulary::emoji("two hearts"), "\U0001F495");
    EXPECT_EQ(EmojiVocabulary::emoji("calendar spiral"), "\U0001F5D3\uFE0F");
}

} // namespace
} // namespace quillotte
