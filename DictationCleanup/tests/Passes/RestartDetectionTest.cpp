#include "DictationCleanup/Passes/CleanupPrePass.h"
#include "DictationCleanup/Passes/RestartDetection.h"
#include "DictationCleanup/Text/CleanupText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<RestartSpan> restartsOf(std::string_view text) { return RestartDetection::restarts(CleanupText::words(text)); }

TEST(RestartDetection, FindsRestarts) {
    EXPECT_THAT(restartsOf("meet me on Tuesday no wait Wednesday"),
                ElementsAre(RestartSpan{{0, 4}, {4, 6}, "no wait"}));
    EXPECT_EQ(restartsOf("meet me on Tuesday no wait Wednesday").front().length(), 6u);
    EXPECT_THAT(restartsOf("Let's meet on Tuesday, no wait, Wednesday"), IsEmpty());
    EXPECT_THAT(restartsOf("No wait, I'm coming"), IsEmpty());
    EXPECT_THAT(restartsOf("It was fine I mean"), IsEmpty());
    EXPECT_THAT(restartsOf("Send the report today actually send the report tomorrow"),
                ElementsAre(RestartSpan{{0, 4}, {4, 5}, "actually"}));
    EXPECT_THAT(restartsOf("I actually like it"), IsEmpty());
    EXPECT_THAT(restartsOf("Book the flight actually the hotel"), IsEmpty());
    EXPECT_THAT(restartsOf("take the train or rather the bus"), ElementsAre(RestartSpan{{0, 3}, {3, 5}, "or rather"}));
    EXPECT_THAT(restartsOf("Buy milk scratch buy bread"), ElementsAre(RestartSpan{{0, 2}, {2, 3}, "scratch"}));
    EXPECT_THAT(restartsOf("go left I mean, right"), ElementsAre(RestartSpan{{0, 2}, {2, 4}, "i mean"}));
}

// Several soft markers in a row: each compares its own clause with its own
// rest of the sentence, as the clause grows and the rest shrinks or moves on.
TEST(RestartDetection, SoftMarkersInARowCompareTheirOwnRanges) {
    EXPECT_THAT(restartsOf("send actually send actually send"),
                ElementsAre(RestartSpan{{0, 1}, {1, 2}, "actually"}, RestartSpan{{0, 3}, {3, 4}, "actually"}));
    EXPECT_THAT(restartsOf("send mail actually send post rather fax"),
                ElementsAre(RestartSpan{{0, 2}, {2, 3}, "actually"}))
        << "\"send\" is no longer in the rest of the sentence at \"rather\"";
    EXPECT_THAT(restartsOf("call Anna, send it actually send it now. Book the room actually the hall"),
                ElementsAre(RestartSpan{{2, 4}, {4, 5}, "actually"}))
        << "a new clause and a new sentence start afresh";

    // One long sentence of markers: every marker but the first "scratch" and
    // the final "actually" (nothing follows it) abandons the text before it.
    std::string markers;
    for (int i = 0; i < 3000; ++i) markers += "scratch w" + std::to_string(i) + " actually ";
    const auto spans = restartsOf(markers);
    ASSERT_EQ(spans.size(), 5998u);
    EXPECT_EQ(spans.front(), (RestartSpan{{0, 2}, {2, 3}, "actually"}));
    EXPECT_EQ(spans.back(), (RestartSpan{{0, 8997}, {8997, 8998}, "scratch"}));
}

TEST(RestartDetection, FindsFillersAndNumberRuns) {
    EXPECT_THAT(RestartDetection::fillerIndices(CleanupText::words("So um you know it is like fine")),
                ElementsAre(1u, 2u, 3u, 6u));
    const struct {
        const char* text;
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
    EXPECT_EQ(empty, (TranscriptAnalysis{0, {}, {}, {}, {}, 3, 0}));

    const TranscriptAnalysis two = RestartDetection::analyze("meet me Tuesday no wait Wednesday I mean Thursday", {"Milk,", "..."}, 0);
    EXPECT_THAT(two.restarts, ElementsAre(RestartSpan{{0, 3}, {3, 5}, "no wait"}, RestartSpan{{0, 6}, {6, 8}, "i mean"}));
    EXPECT_EQ(two.wordCount, 9u);
    EXPECT_EQ(RestartDetection::coveredLength(two), 13u);
    EXPECT_EQ(RestartDetection::remainingLength(two), 0u);
    EXPECT_EQ(two.scratchedKeys, (std::set<std::string>{"milk"}));
    EXPECT_EQ(two.abandonedKeys, (std::set<std::string>{"meet", "me", "tuesday", "no", "wait", "wednesday"}));
}

TEST(CleanupPrePass, RunsThePassesInOrder) {
    const PrePassResult result = CleanupPrePass::run("  the the  jason said um comma hi scratch that ok",
                                                     {DictionaryRule{"jason", "JSON"}}, SpokenCommandOptions::standard());
    EXPECT_EQ(result.textForModel, "the JSON said um, ok");
    EXPECT_THAT(result.appliedCommands, ElementsAre(SpokenCommandName::comma, SpokenCommandName::scratchThat));
    EXPECT_EQ(result.collapsedWordCount, 1u);
    EXPECT_EQ(result.analysis.scratchedKeys, (std::set<std::string>{"hi"}));
    EXPECT_THAT(result.analysis.fillerIndices, ElementsAre(3u));
    EXPECT_EQ(result.analysis.prePassRemovedWordCount, 5u);
}

} // namespace
} // namespace quillotte
