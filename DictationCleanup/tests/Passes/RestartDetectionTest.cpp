/*
 * Checks how self-corrections, fillers and spoken numbers are found in dictated words, and how
 * these findings are added up. Text is first split into words, and the detector answers with
 * ranges of word indexes. The analysis then combines those ranges with scratched text and a
 * removed word count to estimate how much of the dictation should remain. The last test runs the
 * whole pre-pass, where the analysis describes the text left after the earlier passes. Expected
 * indexes therefore depend on how words are split, not on character positions.
 */
#include "DictationCleanup/Passes/RestartDetection.h"
#include "DictationCleanup/Passes/CleanupPrePass.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {

// GoogleTest finds this printer by argument-dependent lookup, so it stands in quillotte itself;
// inside the unnamed namespace below it would not be found, and failures would print less
// readably.
void PrintTo(const RestartSpan& span, std::ostream* os) {
    *os << '"' << span.markerName << "\" abandoned " << span.abandoned.lower << ".." << span.abandoned.upper
        << " marker " << span.marker.lower << ".." << span.marker.upper;
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<RestartSpan> restartsOf(std::string_view text) {
    return RestartDetection::restarts(CleanupText::words(text));
}

struct RestartRow {
    const char* name;
    const char* text;
    // Each span gives the abandoned words, the marker words and the marker's name in lower case
    // without punctuation. Ranges leave out their upper end: in "meet me on Tuesday no wait
    // Wednesday" the abandoned word is {3, 4} and the marker {4, 6}.
    std::vector<RestartSpan> spans;
};

// Two ways to find the start of the abandoned words appear here. With nothing to line up, only the
// word before the marker goes. Otherwise the correction is laid over the clause: in "we need two
// boxes no sorry three boxes" the second correction word, "boxes", matches word 3, so the start
// lies one word earlier at 2 and "two boxes" is abandoned. Markers such as "actually" and
// "scratch" need a shared word, so "Book the flight actually the hotel" gives nothing, the article
// alone being too weak.
TEST(RestartDetection, FindsWhatTheSpeakerAbandoned) {
    // clang-format off
    const RestartRow rows[] = {
        // The word before the marker, when the correction starts afresh.
        {"oneWordReplaced",      "meet me on Tuesday no wait Wednesday",        {{{3, 4}, {4, 6}, "no wait"}}},
        {"orRather",             "the meeting is at two or rather three",       {{{4, 5}, {5, 7}, "or rather"}}},
        {"iMean",                "delayed until monday i mean tuesday because we found a bug", {{{2, 3}, {3, 5}, "i mean"}}},
        {"markerWithComma",      "go left I mean, right",                       {{{1, 2}, {2, 4}, "i mean"}}},
        // From where the correction's words line up with the clause.
        {"firstWordLinesUp",     "book a table for four no sorry for five",     {{{3, 5}, {5, 7}, "no sorry"}}},
        {"wholeClauseAgain",     "Send the report today actually send the report tomorrow", {{{0, 4}, {4, 5}, "actually"}}},
        {"articleLinesUp",       "take the train or rather the bus",            {{{1, 3}, {3, 5}, "or rather"}}},
        {"secondWordLinesUp",    "we need two boxes no sorry three boxes",      {{{2, 4}, {4, 6}, "no sorry"}}},
        {"closestPlaceWins",     "push the review to next week i mean the week after", {{{4, 6}, {6, 8}, "i mean"}}},
        {"scratchRestart",       "Buy milk scratch buy bread",                  {{{0, 2}, {2, 3}, "scratch"}}},
        // A correction's words said again far before the marker are no
        // part of its repair, in a clause as long as the dictation.
        {"phraseSaidAgainFarBefore",
         "call the client or rather email them first then please send me your notes from the review before lunch "
         "and check the logs on the staging server call the client or rather email them first",
         {{{2, 3}, {3, 5}, "or rather"}, {{29, 30}, {30, 32}, "or rather"}}},
        // No restart.
        {"commaOpensClause",     "Let's meet on Tuesday, no wait, Wednesday",   {}},
        {"markerOpensText",      "No wait, I'm coming",                         {}},
        {"nothingFollows",       "It was fine I mean",                          {}},
        {"softNoContentWord",    "I actually like it",                          {}},
        {"softNothingShared",    "Book the flight actually the hotel",          {}},
        {"scratchAfterArticle",  "i got a scratch on my car",                   {}},
        {"scratchAfterFrom",     "we need to start from scratch on the design", {}},
        {"scratchBeforeArticle", "you only scratch the surface",                {}},
        {"whatIMean",            "this is what i mean when i say it",           {}},
        {"thatIMeant",           "that is not what i meant and i know that i meant well", {}},
        {"ifIMean",              "ask me if i mean it",                         {}},
        // "i mean" said to stress what is meant: nothing lines up after it.
        {"meanItThisTime",       "we are done with excuses i mean it this time", {}},
        {"meanToCall",           "sorry i meant to call you back yesterday",    {}},
        {"meanReally",           "the soup was good i mean really good",        {}},
        {"clauseAfter",          "the plan is fine i mean we can try it",       {}},
        {"objectAfter",          "she is the one i mean not her sister",        {}},
        {"functionWordOnly",     "he was a bit late i mean he did call",        {}},
        // "wait" after a negation or a modal is the sentence's verb; a negation
        // never stands for the word before the marker, nor a word for it.
        {"waitAfterNegation",    "don't wait no matter what happens",           {}},
        {"waitAfterModal",       "we won't wait no longer",                     {}},
        {"negationForNoun",      "send it on monday no sorry don't send it",    {}},
        {"wordForNegation",      "please don't no wait go ahead",               {}},
        {"negationRestated",     "he didn't wait no sorry he did wait",         {{{0, 3}, {3, 5}, "no sorry"}}},
        // The repair starts at the correction's first word, not where a
        // later word of it lines up.
        {"firstWordWins",        "hang the picture on the wall actually hang it on the door", {{{0, 6}, {6, 7}, "actually"}}},
        {"wordPutBefore",        "the wall is blue i mean light blue",          {{{3, 4}, {4, 6}, "i mean"}}},
        {"numberIsNoAnchor",     "at five we need four chairs no sorry five chairs", {{{4, 6}, {6, 8}, "no sorry"}}},
    };
    // clang-format on
    for (const RestartRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(restartsOf(row.text), row.spans);
    }
    // The length takes in the marker: one abandoned word plus the two of "no wait".
    EXPECT_EQ(restartsOf("meet me on Tuesday no wait Wednesday").front().length(), 3u);
}

TEST(RestartDetection, LaterRestartsLookBackOverEarlierOnes) {
    // "x" lines up before the first restart, so the second reaches over it.
    EXPECT_THAT(restartsOf("x y no wait z i mean x"),
                ElementsAre(RestartSpan{{1, 2}, {2, 4}, "no wait"}, RestartSpan{{0, 5}, {5, 7}, "i mean"}));
    // The second span covers words 0 to 6, including the whole first restart, so only the final
    // "x" is left. Removal has to cope with such overlapping spans.
    EXPECT_EQ(RuleBasedTidyUp::removeRestarts("x y no wait z i mean x"), "x");
    const TranscriptAnalysis analysis = RestartDetection::analyze("x y no wait z i mean x", {}, 0);
    // "no" and "wait" are keys here because the second restart abandons them as ordinary words.
    // Its own marker, "i mean", is not abandoned and gives no keys.
    EXPECT_EQ(analysis.abandonedKeys, (std::set<std::string>{"x", "y", "no", "wait", "z"}));
    // Overlapping spans are added without merging, so the covered length is 10 although the text
    // has only 8 words.
    EXPECT_EQ(RestartDetection::coveredLength(analysis), 3u + 7u);
}

// Several soft markers in a row: each compares its own clause with its own
// rest of the sentence, as the clause grows and the rest shrinks or moves on.
TEST(RestartDetection, SoftMarkersInARowCompareTheirOwnRanges) {
    EXPECT_THAT(restartsOf("send actually send actually send"),
                ElementsAre(RestartSpan{{0, 1}, {1, 2}, "actually"}, RestartSpan{{2, 3}, {3, 4}, "actually"}));
    EXPECT_THAT(restartsOf("send mail actually send post rather fax"),
                ElementsAre(RestartSpan{{0, 2}, {2, 3}, "actually"}))
        << "\"send\" is no longer in the rest of the sentence at \"rather\"";
    // The clause begins after the comma, at word 2, so "call Anna," is kept. In the second
    // sentence only "the" is shared, which is not enough for "actually".
    EXPECT_THAT(restartsOf("call Anna, send it actually send it now. Book the room actually the hall"),
                ElementsAre(RestartSpan{{2, 4}, {4, 5}, "actually"}))
        << "a new clause and a new sentence start afresh";

    // One long sentence of markers: every marker but the first "scratch" and
    // the final "actually" (nothing follows it) is a restart.
    std::string markers;
    // Each round adds three words, with "scratch" at 3i and "actually" at 3i + 2. Every marker
    // between the two ends thus finds its neighbour's word on both sides.
    for (int i = 0; i < 3000; ++i) markers += "scratch w" + std::to_string(i) + " actually ";
    const auto spans = restartsOf(markers);
    // 3000 rounds hold 6000 markers, less the two at the ends.
    ASSERT_EQ(spans.size(), 5998u);
    EXPECT_EQ(spans.front(), (RestartSpan{{0, 2}, {2, 3}, "actually"}));
    EXPECT_EQ(spans[2], (RestartSpan{{3, 5}, {5, 6}, "actually"}));
    // The last "scratch" is word 3 x 2999 = 8997, and it abandons "w2998 actually" just before it.
    EXPECT_EQ(spans.back(), (RestartSpan{{8995, 8997}, {8997, 8998}, "scratch"}));
}

// Multi-word fillers report each of their words: "you know" gives 2 and 3 in the first sentence.
// The same phrases are kept where they carry meaning, as in "do you know the way" or "a sort of
// plan", so a match on the words alone is not enough.
TEST(RestartDetection, FindsFillersAndNumberRuns) {
    EXPECT_THAT(RestartDetection::fillerIndices(CleanupText::words("So um you know it is like fine")),
                ElementsAre(1u, 2u, 3u, 6u));
    const struct {
        const char* text;
        std::vector<std::size_t> fillers;
    } phrases[] = {{"I was, you know, tired", {2, 3}}, {"it was kind of big", {2, 3}},
                   {"just to let you know", {}},       {"do you know the way", {}},
                   {"as you know we moved", {}},       {"you know what I mean", {}},
                   {"what kind of car", {}},           {"a sort of plan", {}},
                   {"you know the new cafe", {}},      {"it is sort of, you know, fine", {2, 3, 4, 5}}};
    for (const auto& row : phrases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(RestartDetection::fillerIndices(CleanupText::words(row.text)), row.fillers);
    }
    const struct {
        const char* text;
        // The surplus is what a run of number words loses when it shrinks to one written number.
        // "one hundred and five" is four words for one number, so 3. The "and" counts only inside
        // a number, hence 0 for "rock and roll", and "twenty-five" is already one word.
        std::size_t surplus;
    } rows[] = {{"twenty five people", 1}, {"one hundred and five", 3}, {"room one oh five", 2},
                {"rock and roll", 0},      {"one two three four", 3},   {"twenty-five", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(RestartDetection::spokenNumberSurplus(CleanupText::words(row.text)), row.surplus);
    }
}

TEST(RestartDetection, AnalysesTranscripts) {
    const TranscriptAnalysis empty = RestartDetection::analyze("", {}, 3);
    // With no words to analyse, the removed count passed as 3 still reaches the result.
    EXPECT_EQ(empty, (TranscriptAnalysis{0, {}, {}, {}, {}, 3, 0}));

    const TranscriptAnalysis two =
        RestartDetection::analyze("meet me Tuesday no wait Wednesday I mean Thursday", {"Milk,", "..."}, 0);
    EXPECT_THAT(two.restarts,
                ElementsAre(RestartSpan{{2, 3}, {3, 5}, "no wait"}, RestartSpan{{5, 6}, {6, 8}, "i mean"}));
    EXPECT_EQ(two.wordCount, 9u);
    // Each restart covers one abandoned word and two marker words, 3 + 3 = 6 of 9, which leaves
    // "meet me Thursday".
    EXPECT_EQ(RestartDetection::coveredLength(two), 6u);
    EXPECT_EQ(RestartDetection::remainingLength(two), 3u);
    // Keys are lower case without punctuation, and "..." yields none.
    EXPECT_EQ(two.scratchedKeys, (std::set<std::string>{"milk"}));
    EXPECT_EQ(two.abandonedKeys, (std::set<std::string>{"tuesday", "wednesday"}));

    // Fillers inside abandoned words count twice, and the rest never drops
    // below nothing.
    const TranscriptAnalysis doubled = RestartDetection::analyze("um um no wait um", {}, 0);
    // The three fillers count 3 and the restart, "um no wait", counts 3 more. That makes 6 for a
    // text of 5 words, so the remainder is held at zero instead of wrapping round.
    EXPECT_EQ(RestartDetection::coveredLength(doubled), 6u);
    EXPECT_EQ(RestartDetection::remainingLength(doubled), 0u);
}

TEST(CleanupPrePass, RunsThePassesInOrder) {
    const PrePassResult result =
        CleanupPrePass::run("  the the  jason said um comma hi scratch that ok", {DictionaryRule{"jason", "JSON"}},
                            SpokenCommandOptions::standard());
    // The repeat goes, "jason" is replaced, "comma" attaches to the word before it, and "scratch
    // that" takes back "hi" but stops at the comma.
    EXPECT_EQ(result.textForModel, "the JSON said um, ok");
    EXPECT_THAT(result.appliedCommands, ElementsAre(SpokenCommandName::comma, SpokenCommandName::scratchThat));
    EXPECT_EQ(result.collapsedWordCount, 1);
    EXPECT_EQ(result.analysis.scratchedKeys, (std::set<std::string>{"hi"}));
    // This index refers to the finished text, where "um," is word 3; in the raw input it was word
    // 4.
    EXPECT_THAT(result.analysis.fillerIndices, ElementsAre(3u));
    // Ten words go in and five come out: one repeat, "comma", "hi" and the two words of "scratch
    // that" are gone.
    EXPECT_EQ(result.analysis.prePassRemovedWordCount, 5u);
}

} // namespace
} // namespace quillotte
