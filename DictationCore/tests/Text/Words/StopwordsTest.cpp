/*
 * Pins the stopword set by its size, a few sample members and the letters its words may use.
 */
#include "DictationCore/Text/Words/Stopwords.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(Stopwords, HoldsTheFixedSet) {
    const auto& words = Stopwords::words();
    EXPECT_EQ(words.size(), 120u);
    EXPECT_TRUE(words.contains("the"));
    EXPECT_FALSE(words.contains("The")) << "callers lower-case first";
    EXPECT_TRUE(words.contains("i"));
    EXPECT_TRUE(words.contains("yours"));
    EXPECT_FALSE(words.contains("don't"));
    // npos means that no character outside a to z was found in the word.
    for (const auto& word : words)
        EXPECT_EQ(word.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << word;
}

} // namespace
} // namespace quillotte
