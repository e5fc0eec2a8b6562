/*
 * Checks the number and noun that countedNoun joins: 21 takes the plural just as 11 does, so the
 * last digit does not decide.
 */
#include "DictationCore/Text/CountedNoun.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(CountedNoun, OneTakesTheSingularEveryOtherCountThePlural) {
    EXPECT_EQ(countedNoun(1, "word", "words"), "1 word");
    EXPECT_EQ(countedNoun(0, "word", "words"), "0 words");
    EXPECT_EQ(countedNoun(2, "phrase", "phrases"), "2 phrases");
    EXPECT_EQ(countedNoun(11, "pair", "pairs"), "11 pairs");
    EXPECT_EQ(countedNoun(21, "level", "levels"), "21 levels");
}

} // namespace
} // namespace quillotte
