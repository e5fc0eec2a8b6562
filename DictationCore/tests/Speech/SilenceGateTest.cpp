/*
 * Checks how SilenceGate::decide turns a recognised text, its peak level and an optional no-speech
 * probability into one of three answers: insert, nothingWasSaid or stockPhrase. The first test
 * runs the whole decision over one table, with rows set close on both sides of each limit. The
 * later tests take the phrase list and the two text helpers on their own, so that a wrong split or
 * comparison can be told apart from a wrong limit. Nothing is shared between the tests.
 */
#include "DictationCore/Speech/SilenceGate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillotte {
namespace {

// One call of decide with the answer it must give. Rows often come in pairs that differ in a
// single input, so a changed limit shows up as one failing row beside a passing one.
struct Row {
    const char* name;
    const char* text;
    // The limit for the peak lies at 0.1 and belongs to the loud side: without a probability "bye"
    // at 0.099 is a stock phrase, while "thanks" at 0.1 is inserted.
    float peak;
    // Empty means that no probability was given, which is not the same as 0.0. From 0.9 upwards a
    // short text is dropped: "see you soon" at peak 0.5 is inserted with 0.89 and gives
    // nothingWasSaid with 0.9.
    std::optional<double> noSpeech;
    SilenceGate::Decision expected;
};

// The order of the checks matters. "Thank you for watching." at peak 0.01 with 0.99 is a
// stockPhrase, not nothingWasSaid, so the phrase is looked up before the level. Quietness counts
// against short texts only: four words at 0.05 are dropped, five at 0.01 are inserted. A NaN peak
// or probability ends in insert, so a broken measurement loses no words. A text without word
// characters, such as "...", is a stock phrase even when loud and without a probability.
TEST(SilenceGate, Decisions) {
    using D = SilenceGate::Decision;
    // clang-format off
    const Row rows[] = {
        {"empty",                "  \n ",                              0.9f, std::nullopt, D::nothingWasSaid},
        {"whisperInventedPhrase","Thank you.",                         0.9f, 0.2,          D::stockPhrase},
        {"stockWordsInSentence", "thank you for the lovely dinner",    0.9f, std::nullopt, D::insert},
        {"quietShort",           "see you soon",                       0.05f, 0.0,         D::nothingWasSaid},
        {"quietLong",            "see you soon at the station",        0.01f, 0.99,        D::insert},
        {"noSpeechAtThreshold",  "see you soon",                       0.1f, 0.9,          D::nothingWasSaid},
        {"noSpeechAbsent",       "see you soon",                       0.1f, std::nullopt, D::insert},
        {"onlyPunctuation",      "...",                                0.9f, std::nullopt, D::stockPhrase},
        {"onlyNoteSign",         "\u266A",                             0.9f, std::nullopt, D::stockPhrase},
        {"blankAudioTag",        "[BLANK_AUDIO]",                      0.9f, 0.3,          D::stockPhrase},
        {"musicInParentheses",   "(music)",                            0.9f, 0.3,          D::stockPhrase},
        {"lineBreakJoinsWords",  "thank\nyou",                         0.9f, 0.3,          D::insert},
        {"lineBreakJoinsQuiet",  "thank\nyou",                         0.05f, std::nullopt, D::nothingWasSaid},
        {"fourWordsQuiet",       "see you there soon",                 0.05f, std::nullopt, D::nothingWasSaid},
        {"fiveWordStockPhrase",  "thank you for watching friends",     0.01f, std::nullopt, D::insert},
        {"noSpeechBelowCeiling", "see you soon",                       0.5f, 0.89,         D::insert},
        {"noSpeechAtCeiling",    "see you soon",                       0.5f, 0.9,          D::nothingWasSaid},
        {"peakNotANumber",       "see you soon",                       std::numeric_limits<float>::quiet_NaN(), std::nullopt, D::insert},
        {"noSpeechNotANumber",   "see you soon",                       0.5f, std::nan(""), D::insert},
        {"fillerWithDots",       "um...",                              0.9f, 0.1,          D::stockPhrase},
        {"exclaimedStockPhrase", "Thanks for watching!",               0.9f, 0.05,         D::stockPhrase},
        {"fourWordStockPhrase",  "Thank you for watching.",            0.01f, 0.99,        D::stockPhrase},
        // The system recogniser (no probability) writes what was said: a stock
        // phrase at speaking level is the speaker's, a faint one is silence.
        {"spokenThankYou",       "thank you",                          0.42f, std::nullopt, D::insert},
        {"spokenYou",            "you",                                0.3f, std::nullopt, D::insert},
        {"spokenThe",            "the",                                0.25f, std::nullopt, D::insert},
        {"faintThankYou",        "thank you",                          0.03f, std::nullopt, D::stockPhrase},
        {"faintBye",             "bye",                                0.099f, std::nullopt, D::stockPhrase},
        {"spokenAtFloor",        "thanks",                             0.1f, std::nullopt, D::insert},
    };
    // clang-format on
    for (const Row& row : rows) {
        // All rows fail at the same line, so the name is what tells them apart in the output.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SilenceGate::decide(row.text, row.peak, row.noSpeech), row.expected);
    }
}

// The list and the comparison have to agree: an entry that isStockPhrase does not accept could not
// match anything. The count is written out, so adding or removing a phrase means changing it here
// too.
TEST(SilenceGate, StockPhrasesAreFourteenNormalisedTexts) {
    EXPECT_EQ(SilenceGate::stockPhrases().size(), 14u);
    for (const std::string& phrase : SilenceGate::stockPhrases()) {
        SCOPED_TRACE(phrase);
        EXPECT_TRUE(SilenceGate::isStockPhrase(phrase));
        // npos means that no entry holds two spaces in a row.
        EXPECT_EQ(phrase.find("  "), std::string::npos);
    }
    // The credit as the recogniser writes it: the full stop in the site's name
    // goes without a space, so the name is one word when compared.
    EXPECT_TRUE(SilenceGate::isStockPhrase("Subtitles by the Amara.org community"));
    // Neither capitals nor a closing full stop may keep a phrase from matching.
    EXPECT_TRUE(SilenceGate::isStockPhrase("subtitles by the amara.org community."));
}

// Splitting looks at white space alone and drops empty pieces, so leading, trailing and repeated
// blanks add no words.
TEST(SilenceGate, SplitAtWhitespaceKeepsEveryPieceBetweenBlanks) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(splitAtWhitespace(""), Words{});
    EXPECT_EQ(splitAtWhitespace(" \t\n "), Words{});
    // The pair \r\n has an empty piece between its two characters; were that kept, there would be
    // a fourth word here.
    EXPECT_EQ(splitAtWhitespace("  one\ttwo\r\nthree  "), (Words{"one", "two", "three"}));
    // A no-break space and a line separator are white space too.
    EXPECT_EQ(splitAtWhitespace("a\u00A0b\u2028c"), (Words{"a", "b", "c"}));
    // Punctuation stays on its word, so "don't," counts as one word and not two.
    EXPECT_EQ(splitAtWhitespace("don't, stop."), (Words{"don't,", "stop."}));
}

// Letters, combining marks, underscores and number signs such as ½ and ² stay, and so do spaces,
// tabs and the no-break space. Line breaks go, with nothing put in their place: "thank\nyou"
// becomes "thankyou", which fits the decision table, where that text is no stock phrase. The
// result is not trimmed: a dash, an emoji and a dash with spaces between them leave those two
// spaces.
TEST(SilenceGate, KeepingWordCharactersDropsPunctuationSymbolsAndLineBreaks) {
    struct Case {
        const char* text;
        const char* kept;
    };
    // clang-format off
    const Case cases[] = {
        {"[BLANK_AUDIO]",                     "BLANK_AUDIO"},
        {"Thank you.",                        "Thank you"},
        {"thank\nyou",                        "thankyou"},
        {"one\ttwo  three",                   "one\ttwo  three"},
        {"caf\u00e9 e\u0301 \u00bd \u00b2!",  "caf\u00e9 e\u0301 \u00bd \u00b2"},
        {"a\u2028b\u00A0c",                   "ab\u00A0c"},
        {"\u2014 \U0001F600 \u2014",          "  "},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(keepingWordCharacters(c.text), c.kept);
    }
}

} // namespace
} // namespace quillotte
