/*
 * Checks how speaker statistics are turned into a few prompt sentences, in the fixed order speed,
 * restarts, fillers, mishearings. Tests fill a SpeakerAggregates, pass it to build with a token
 * budget and compare the resulting text. full() triggers all four sentences, while the other cases
 * set single fields on empty aggregates. TokenEstimate measures the result and also sets the exact
 * budgets of the trimming test, so a change to its formula moves both.
 */
#include "DictationCore/Personalization/SpeakerProfileBuilder.h"
#include "DictationCore/Personalization/TokenEstimate.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quillotte {
namespace {

// Order follows full(): "like" and "um" tie at 5 and go alphabetically, then "uh" with 2. "so",
// used once, is left out.
const std::string kFillers = "Uses \u201Clike\u201D, \u201Cum\u201D and \u201Cuh\u201D as filler; drop them unless they carry meaning.";

SpeakerAggregates full() {
    SpeakerAggregates a;
    // The half rounds up to 127; rounding halves to even would give 126.
    a.medianWordsPerMinute = 126.5;
    // Lowest value shown to give the restart sentence; 0.99 gives none below.
    a.restartsPerHundredWords = 1.0;
    a.fillerHabits = {{"um", 5}, {"like", 5}, {"uh", 2}, {"so", 1}, {"you know", 0}};
    // Only two pairs reach the sentence, higher count first. "x" is left out despite its 9 hits,
    // and so is "kelvin" with none.
    a.confusions = {{"toll vane", "Tolvane", 4}, {"x", "ex", 9}, {"kelvin", "Kelvo", 0}, {"zorbax", "Zorbex", 2}};
    a.sessionCount = 12;
    a.correctionCount = 5;
    return a;
}

TEST(TokenEstimate, QuarterOfCharactersOrWords) {
    EXPECT_EQ(TokenEstimate::estimate(""), 0);
    // 11 characters make 2.75 quarters, rounded up to 3, which beats the 2 words.
    EXPECT_EQ(TokenEstimate::estimate("hello there"), 3);
    // Here the 5 words win over 9 characters, about 2 tokens.
    EXPECT_EQ(TokenEstimate::estimate("a b c d e"), 5);
}

TEST(SpeakerProfileBuilder, SentencesInOrder) {
    const SpeakerProfileBlock block = SpeakerProfileBuilder::build(full(), 120);
    const std::vector<std::string> expected = {"Speaker talks at about 127 words per minute.",
                                               "Often restarts a phrase; keep the last version.", kFillers,
                                               "Known mishearings: toll vane to Tolvane, zorbax to Zorbex."};
    EXPECT_EQ(block.sentences, expected);
    EXPECT_EQ(block.text, expected[0] + " " + expected[1] + " " + expected[2] + " " + expected[3]);
    EXPECT_EQ(block.estimatedTokens, TokenEstimate::estimate(block.text));
    EXPECT_EQ(block.sessionCount, 12);
    EXPECT_EQ(block.correctionCount, 5);
}

TEST(SpeakerProfileBuilder, ConditionsOfTheBaseSentences) {
    SpeakerAggregates a;
    a.medianWordsPerMinute = 0;
    a.restartsPerHundredWords = 0.99;
    EXPECT_TRUE(SpeakerProfileBuilder::build(a, 120).isEmpty());
    a.fillerHabits = {{"um", 1}};
    EXPECT_EQ(SpeakerProfileBuilder::build(a, 120).text,
              "Uses \u201Cum\u201D as filler; drop them unless they carry meaning.");
    a.fillerHabits = {{"um", 1}, {"er", 1}};
    EXPECT_EQ(SpeakerProfileBuilder::build(a, 120).text,
              "Uses \u201Cer\u201D and \u201Cum\u201D as filler; drop them unless they carry meaning.");

    // The last two values are the session and correction counts. They are carried over even when
    // no sentence results.
    const SpeakerProfileBlock empty = SpeakerProfileBuilder::build(SpeakerAggregates{{}, {}, {}, {}, 3, 1}, 120);
    EXPECT_TRUE(empty.sentences.empty());
    EXPECT_EQ(empty.estimatedTokens, 0);
    EXPECT_EQ(empty.sessionCount, 3);
}

// A speed with no whole number to write gives no speed sentence rather than
// "inf words per minute" in the clean-up's prompt.
TEST(SpeakerProfileBuilder, SpeedWithoutADecimalFigureGivesNoSentence) {
    SpeakerAggregates a;
    for (const double speed : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()}) {
        a.medianWordsPerMinute = speed;
        EXPECT_TRUE(SpeakerProfileBuilder::build(a, 120).isEmpty()) << speed;
    }
    // Rounds up to 1, so a sentence appears, although a speed of 0 gives none.
    a.medianWordsPerMinute = 0.5;
    EXPECT_EQ(SpeakerProfileBuilder::build(a, 120).text, "Speaker talks at about 1 words per minute.");
}

TEST(SpeakerProfileBuilder, SixMishearingsAtMostTiesByHeard) {
    SpeakerAggregates a;
    // Listed backwards so that input order cannot pass by luck. Sorted by count and then heard
    // word, "gg" comes seventh and is cut.
    a.confusions = {{"gg", "G1", 1}, {"ff", "F1", 1}, {"ee", "E1", 2}, {"dd", "D1", 2},
                    {"cc", "C1", 3}, {"bb", "B1", 3}, {"aa", "A1", 3}};
    EXPECT_EQ(SpeakerProfileBuilder::build(a, 120).text,
              "Known mishearings: aa to A1, bb to B1, cc to C1, dd to D1, ee to E1, ff to F1.");
}

TEST(SpeakerProfileBuilder, TightBudgetDropsPairsThenSentencesFromTheEnd) {
    const SpeakerAggregates a = full();
    const std::string speed = "Speaker talks at about 127 words per minute.";
    const std::string restart = "Often restarts a phrase; keep the last version.";
    const auto tokens = [](const std::string& t) { return TokenEstimate::estimate(t); };
    const std::string onePair = speed + " " + restart + " " + kFillers + " Known mishearings: toll vane to Tolvane.";

    // A text that costs exactly the budget still fits.
    EXPECT_EQ(SpeakerProfileBuilder::build(a, tokens(onePair)).text, onePair);
    // One token less removes the last pair, and the mishearing sentence goes with it.
    EXPECT_EQ(SpeakerProfileBuilder::build(a, tokens(onePair) - 1).text, speed + " " + restart + " " + kFillers);
    EXPECT_EQ(SpeakerProfileBuilder::build(a, tokens(speed + " " + restart)).sentences.size(), 2u);
    EXPECT_EQ(SpeakerProfileBuilder::build(a, 0).text, speed) << "the first sentence always stays";
    EXPECT_EQ(SpeakerProfileBuilder::build(a, -5).sentences, std::vector<std::string>{speed});
}

} // namespace
} // namespace quillotte
