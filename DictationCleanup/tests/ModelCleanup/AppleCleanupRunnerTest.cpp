/*
 * Drives dictated text through the whole clean-up against a scripted model, and checks the result,
 * the prompts sent, the time taken and the log. The text goes through a pre-pass, then into a
 * prompt; the answer is trimmed and checked, and an accepted one gets the dictionary terms
 * applied. A rejected answer may lead to a second attempt, without the text before the cursor,
 * inside the same time limit. Sessions, prompts and messages add up in a harness, so scenarios
 * that count them each build a fresh one.
 */
#include "DictationCleanup/ModelCleanup/AppleCleanupRunner.h"
#include "DictationCleanup/ModelCleanup/CleanupTimeLimit.h"
#include "DictationCleanup/tests/ModelCleanup/ModelCleanupHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using platform::FakeReply;
using platform::GenerationError;
using platform::LanguageModelSessionError;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Makes n different words, so words(3) is "w0 w1 w2". They differ because the pre-pass removes an
// immediate repeat, which would change the count the time limit depends on.
std::string words(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? " w" : "w") + std::to_string(i);
    return text;
}

TEST(AppleCleanupRunner, ABlankPrePassedTextFailsBeforeTheModelIsAsked) {
    ModelCleanupHarness h;
    EXPECT_EQ(h.clean("  \n  "), tl::unexpected(CleanupFailure::other("emptyTranscript")));
    // This text is not blank as spoken, but the pre-pass takes it as a command and leaves nothing.
    // The emptiness check must therefore look at the text after the pre-pass.
    EXPECT_EQ(h.clean("scratch that"), tl::unexpected(CleanupFailure::other("emptyTranscript")));
    EXPECT_EQ(h.model->tokenCountCalls(), 0);
    EXPECT_TRUE(h.model->sessions().empty());
}

TEST(AppleCleanupRunner, TheLimitScalesWithTheWordsOrIsFixed) {
    struct Row {
        int words;
        Duration limit;
    };
    // Up to 25 words the limit is 2.5 s, and each further word adds 60 ms: 26 words give 2560 ms,
    // and 100 words give 2500 + 75 * 60 = 7000 ms. That is also the ceiling, so 300 words get no
    // more.
    const Row rows[] = {{10, milliseconds(2500)}, {25, milliseconds(2500)}, {26, milliseconds(2560)},
                        {100, seconds(7)},       {300, seconds(7)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words);
        ModelCleanupHarness h;
        // A reply that never comes makes the clean-up last exactly as long as its limit lets it,
        // so the time measured is the limit, give or take the 20 ms allowed.
        h.model->setScript([](const std::string&, const std::string&) { return FakeReply::hang(); });
        const Duration took = h.timed(words(row.words));
        EXPECT_GE(took, row.limit);
        EXPECT_LT(took, row.limit + milliseconds(20));
    }
    ModelCleanupHarness fixed(/*scalesTimeoutWithLength=*/false, seconds(6));
    fixed.model->setScript([](const std::string&, const std::string&) { return FakeReply::hang(); });
    // Scaled, 300 words would get 7 s; ending at 6 s shows that the fixed limit was used.
    const Duration took = fixed.timed(words(300));
    EXPECT_GE(took, seconds(6));
    EXPECT_LT(took, seconds(6) + milliseconds(20));
    EXPECT_THAT(fixed.messages(), Contains("clean-up timed out, inserting the raw transcript"));
}

TEST(CleanupTimeLimit, Timeouts) {
    EXPECT_EQ(CleanupTimeLimit::timeout(0), milliseconds(2500));
    // A negative count is treated like a short text and does not shorten the limit.
    EXPECT_EQ(CleanupTimeLimit::timeout(-4), milliseconds(2500));
    EXPECT_EQ(CleanupTimeLimit::timeout(25), milliseconds(2500));
    EXPECT_EQ(CleanupTimeLimit::timeout(26), milliseconds(2560));
    EXPECT_EQ(CleanupTimeLimit::timeout(30), milliseconds(2800));
    EXPECT_EQ(CleanupTimeLimit::timeout(100), seconds(7));
    // Without the ceiling this would be 2500 + 975 * 60 = 61000 ms.
    EXPECT_EQ(CleanupTimeLimit::timeout(1000), seconds(7));
}

// The model's own answer writes "github" in lower case, so the capitals in the result can only
// come from the terms being applied after the model, not just before it.
TEST(AppleCleanupRunner, AnAcceptedAnswerGetsTheDictionaryAgain) {
    ModelCleanupHarness h;
    h.answer("Push it to github now.");
    CleanupContext c = ModelCleanupHarness::context();
    c.dictionaryTerms = {"GitHub"};
    EXPECT_EQ(h.clean("push it to github now", c), "Push it to GitHub now.");
}

TEST(AppleCleanupRunner, TheModelSeesThePrePassedText) {
    ModelCleanupHarness h;
    h.answer("Ship it on Friday.");
    EXPECT_EQ(h.clean("ship ship it on friday"), "Ship it on Friday.");
    ASSERT_EQ(h.model->sessions().size(), 1u);
    // The doubled "ship" is already gone, and the dictated text stands last in the prompt after a
    // blank line.
    EXPECT_THAT(h.model->sessions()[0]->prompts()[0], ::testing::EndsWith("\n\nship it on friday"));
    EXPECT_THAT(h.model->sessions()[0]->options(), ElementsAre(platform::GenerationOptions::greedy()));
}

// Two conditions are needed for a retry, and each block takes one away. In the first there is text
// before the cursor, but the answer lost "42", which that text cannot explain; in the second the
// answer is rejected for its length, but no text stood before the cursor.
TEST(AppleCleanupRunner, RejectionsAreRetriedOnlyWhenTheTextBeforeTheCursorMayBeToBlame) {
    CleanupContext withBefore = ModelCleanupHarness::context();
    withBefore.alreadyWritten = "Earlier we said.";
    {
        ModelCleanupHarness h;
        h.answer("Call me.");
        EXPECT_EQ(h.clean("call me at 42", withBefore),
                  tl::unexpected(CleanupFailure::postCheckRejected(PostCheckRejection::droppedContent)));
        EXPECT_EQ(h.model->prompts().size(), 1u) << "droppedContent without an echo is not retried";
        EXPECT_THAT(h.messages(), Contains("post-check rejected: droppedContent (1 required token(s) missing)"));
    }
    {
        ModelCleanupHarness h;
        h.answer("Sure:");
        EXPECT_EQ(h.clean("the build is green", ModelCleanupHarness::context()),
                  tl::unexpected(CleanupFailure::postCheckRejected(PostCheckRejection::length)));
        EXPECT_EQ(h.model->prompts().size(), 1u) << "nothing before the cursor, no retry";
    }
}

TEST(AppleCleanupRunner, ALengthRejectionIsRetriedWithTheTimeLeft) {
    CleanupContext c = ModelCleanupHarness::context();
    c.alreadyWritten = "Earlier we said.";
    struct Row {
        Duration firstAnswerAfter;
        std::size_t attempts;
    };
    // The limit is fixed at 2500 ms. An answer after 1500 ms leaves 1000 ms and a retry is made;
    // one after 1600 ms leaves 900 ms and the length rejection stands. The least time worth a
    // retry thus lies above 900 ms and at or below 1000 ms.
    for (const Row row : {Row{milliseconds(1500), 2u}, Row{milliseconds(1600), 1u}}) {
        ModelCleanupHarness h(false, milliseconds(2500));
        int calls = 0;
        h.model->setScript([&calls, row](const std::string&, const std::string&) {
            return ++calls == 1 ? FakeReply::text("Sure:", row.firstAnswerAfter) : FakeReply::text("The build is green.");
        });
        const auto result = h.clean("the build is green", c);
        EXPECT_EQ(h.model->prompts().size(), row.attempts);
        if (row.attempts == 2) {
            EXPECT_EQ(result, "The build is green.");
            EXPECT_THAT(h.messages(), Contains("clean-up retried without the text before the cursor"));
            // The second prompt must lack the section the first one had, or the model would be
            // asked the same thing again.
            EXPECT_THAT(h.model->prompts()[0], HasSubstr("ALREADY WRITTEN"));
            EXPECT_THAT(h.model->prompts()[1], ::testing::Not(HasSubstr("ALREADY WRITTEN")));
        } else {
            EXPECT_EQ(result, tl::unexpected(CleanupFailure::postCheckRejected(PostCheckRejection::length)));
        }
    }
}

TEST(AppleCleanupRunner, TheRetryHasOnlyTheRestOfTheLimitAndItsOwnVerdict) {
    CleanupContext c = ModelCleanupHarness::context();
    c.alreadyWritten = "Earlier we said.";
    {
        ModelCleanupHarness h(false, milliseconds(2500));
        int calls = 0;
        h.model->setScript([&calls](const std::string&, const std::string&) {
            return ++calls == 1 ? FakeReply::text("Sure:", milliseconds(1000)) : FakeReply::hang();
        });
        // The first answer takes 1 s and the retry hangs. A retry with a limit of its own would
        // end at 3.5 s; sharing one limit ends both at 2.5 s.
        const Duration took = h.timed("the build is green", c);
        EXPECT_GE(took, milliseconds(2500));
        EXPECT_LT(took, milliseconds(2520)) << "the retry got the remaining 1.5 s";
    }
    {
        ModelCleanupHarness h;
        int calls = 0;
        h.model->setScript([&calls](const std::string&, const std::string&) {
            return ++calls == 1 ? FakeReply::text("Sure:") : FakeReply::text("I'm sorry, I can't.");
        });
        // The first answer failed on length and the second is a refusal: the failure reported is
        // that of the last attempt.
        EXPECT_EQ(h.clean("the build is green", c),
                  tl::unexpected(CleanupFailure::postCheckRejected(PostCheckRejection::refusal)));
        EXPECT_EQ(h.model->prompts().size(), 2u) << "never a second retry";
    }
}

// A refusal thrown by the model gives the same failure as a refusal found in an answer's text. The
// context has text before the cursor, so the single prompt shows that the kind of failure, not a
// lack of context, rules out the retry.
TEST(AppleCleanupRunner, ARefusalRaisedByTheModelIsNotRetried) {
    CleanupContext c = ModelCleanupHarness::context();
    c.alreadyWritten = "Earlier we said.";
    ModelCleanupHarness h;
    h.fail(LanguageModelSessionError::generation(GenerationError::refusal));
    EXPECT_EQ(h.clean("the build is green", c),
              tl::unexpected(CleanupFailure::postCheckRejected(PostCheckRejection::refusal)));
    EXPECT_EQ(h.model->prompts().size(), 1u);
}

TEST(AppleCleanupRunner, BothCutsAreLoggedEchoFirst) {
    CleanupContext c = ModelCleanupHarness::context();
    c.alreadyWritten = "Thanks for the update.";
    ModelCleanupHarness h;
    // The answer has three parts: a copy of the text before the cursor, the dictated words, and a
    // sentence nobody spoke. Only the middle one may remain.
    h.answer("Thanks for the update. See you tomorrow. Let me know if you need anything.");
    EXPECT_EQ(h.clean("see you tomorrow", c), "See you tomorrow.");
    const std::vector<std::string> m = h.messages();
    const auto echo = std::find(m.begin(), m.end(), "the model echoed the text before the cursor; the echo was cut");
    const auto ending = std::find(m.begin(), m.end(), "the model wrote past the speaker's last word; the ending was cut");
    // Both messages must be found before their places are compared: a missing ending message would
    // be the end position, which comes after any echo message, and the comparison would pass.
    ASSERT_NE(echo, m.end());
    ASSERT_NE(ending, m.end());
    EXPECT_LT(echo, ending);
}

TEST(AppleCleanupRunner, APromptThatCannotFitNeverReachesTheModel) {
    ModelCleanupHarness h;
    // So small a context cannot hold the prompt even for four words. The failure must come before
    // a session is made and before the request is logged.
    h.model->contextSizeValue = 60;
    EXPECT_EQ(h.clean("the build is green"), tl::unexpected(CleanupFailure::contextWindowExceeded()));
    EXPECT_TRUE(h.model->sessions().empty());
    for (const std::string& m : h.messages()) EXPECT_THAT(m, ::testing::Not(HasSubstr("clean-up requested")));
}

// A failed token count must not fail the clean-up, since the count serves to check the size and
// the model can still answer.
TEST(AppleCleanupRunner, CountingFailuresFallBackToAnEstimate) {
    ModelCleanupHarness h;
    h.model->countingFails = true;
    h.answer("The build is green.");
    EXPECT_EQ(h.clean("the build is green"), "The build is green.");
}

} // namespace
} // namespace quillotte
