#include "DictationCore/Insights/Summaries/WordsCorrected.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

AppliedReplacement applied(std::string matched, std::string replacement) {
    AppliedReplacement a;
    a.matched = std::move(matched);
    a.replacement = std::move(replacement);
    return a;
}

TEST(WordsCorrected, CountsTheEditsOfTheAlignment) {
    EXPECT_EQ(Statistics::wordsCorrected("I red the book", "I read the book", {}), 1);
    EXPECT_EQ(Statistics::wordsCorrected("same words here", "same words here", {}), 0);
    EXPECT_EQ(Statistics::wordsCorrected("one two three", "one three", {}), 1);
}

TEST(WordsCorrected, SkipsTheDictionarysOwnReplacements) {
    const std::vector dictionary{applied("gonna", "going to")};
    // The user's edit repeats the dictionary's replacement, in other case: not the user's correction.
    EXPECT_EQ(Statistics::wordsCorrected("we are Gonna win", "we are Going to win", dictionary), 0);
    // Undoing the replacement is the user's own correction and counts.
    EXPECT_EQ(Statistics::wordsCorrected("we are going to win", "we are gonna win", dictionary), 2);
    // Any other span counts its larger side.
    EXPECT_EQ(Statistics::wordsCorrected("teh cat", "the cat", dictionary), 1);
    EXPECT_EQ(Statistics::wordsCorrected("a red car", "a big blue van car", dictionary), 3);
}

} // namespace
} // namespace quillotte
