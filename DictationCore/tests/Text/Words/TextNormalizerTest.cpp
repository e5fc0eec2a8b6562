#include "DictationCore/Text/Words/TextNormalizer.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(TextNormalizer, NormalizesTypographicPunctuation) {
    EXPECT_EQ(TextNormalizer::normalize("\u201CWait\u2014what\u2026\u201D"), "\"Wait--what...\"");
    EXPECT_EQ(TextNormalizer::normalize("it\u2019s 9\u20135 \u2018ok\u2019"), "it's 9-5 'ok'");
    const std::string untouched = "\u00ABguillemets\u00BB 5\u2032 \u2012 \u2212 a\u00A0b \xFF plain";
    EXPECT_EQ(TextNormalizer::normalize(untouched), untouched);
}

TEST(TextNormalizer, CollapsesWhitespace) {
    EXPECT_EQ(TextNormalizer::collapsingWhitespace("  two\nlines\t here "), "two lines here");
    EXPECT_EQ(TextNormalizer::collapsingWhitespace(" \n\r\n  \u00A0\u2029"), "");
    EXPECT_EQ(TextNormalizer::collapsingWhitespace("a\u00A0\u3000b\r\nc"), "a b c");
    EXPECT_EQ(TextNormalizer::collapsingWhitespace(""), "");
    EXPECT_EQ(TextNormalizer::collapsingWhitespace("caf\u00E9\U0001F44D\U0001F3FD"), "caf\u00E9\U0001F44D\U0001F3FD");
}

} // namespace
} // namespace quillotte
