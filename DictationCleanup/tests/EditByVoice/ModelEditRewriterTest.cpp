/*
 * Drives ModelEditRewriter from selection and instruction to a rewritten text or an error, with a
 * scripted model and a scheduler that the tests control. A harness runs each rewrite to its end,
 * and the tests then look at the result and at the sessions the fake model recorded. They cover
 * the order of the checks, the choice of instructions, the time limit and the messages shown on
 * failure.
 */
#include "DictationCleanup/EditByVoice/ModelEditRewriter.h"

#include "DictationCleanup/tests/support/RunTask.h"
#include "Platform/LanguageModel/FakeLanguageModel.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using R = EditByVoiceTemplate::Rejection;

struct RewriterHarness {
    // Declared first because the members below take their clocks and strand from it. Members are
    // destroyed in reverse order, so it also outlives them.
    ManualScheduler scheduler;
    std::shared_ptr<platform::FakeLanguageModel> model =
        std::make_shared<platform::FakeLanguageModel>(scheduler.continuousClock());
    // The limit of 8 seconds is what the 9-second reply in the timeout test has to exceed.
    ModelEditRewriter rewriter{model, scheduler.makeStrand(), scheduler.continuousClock(), seconds(8)};

    ~RewriterHarness() {
        // Moves time far past the delays used here and then runs what is left, so that late work,
        // such as a reply after a timeout, finishes while model and rewriter still exist.
        scheduler.advance(seconds(3600));
        scheduler.runUntilIdle();
    }
    void answer(std::string text, Duration delay = {}) {
        // Captures by value, because the script runs after this function has returned. It stays in
        // place for later rewrites until another is set.
        model->setScript([text, delay](const std::string&, const std::string&) {
            return platform::FakeReply::text(text, delay);
        });
    }
    tl::expected<std::string, EditRewriteError> rewrite(std::string selection, std::string instruction) {
        return testing::runToEnd(scheduler, rewriter.rewrite(std::move(selection), std::move(instruction)));
    }
};

TEST(ModelEditRewriter, UnavailableModelComesFirst) {
    RewriterHarness h;
    h.model->availabilityAnswer =
        platform::LanguageModelAvailability::unavailable(platform::LanguageModelUnavailableReason::modelNotReady);
    // Both arguments are empty, which would be an error of its own. Getting modelUnavailable shows
    // that the model is checked first.
    EXPECT_EQ(h.rewrite("", ""), tl::unexpected(EditRewriteError::modelUnavailable()));
    EXPECT_TRUE(h.model->sessions().empty());
    // A null model counts as an unavailable one and gives the same error.
    ModelEditRewriter none(nullptr, h.scheduler.makeStrand(), h.scheduler.continuousClock());
    EXPECT_EQ(testing::runToEnd(h.scheduler, none.rewrite("a", "b")),
              tl::unexpected(EditRewriteError::modelUnavailable()));
}

// A model file that is chosen but cannot be loaded is no more ready than
// a missing one, and the sentence says what is true of both.
TEST(ModelEditRewriter, AModelThatCannotLoadIsNotReady) {
    RewriterHarness h;
    h.model->availabilityAnswer = platform::LanguageModelAvailability::unavailable(
        platform::LanguageModelUnavailableReason::other, "cannot read model.gguf: not a GGUF file");
    const auto refused = h.rewrite("we meet on monday morning", "make it formal");
    ASSERT_EQ(refused, tl::unexpected(EditRewriteError::modelUnavailable()));
    // The detail about the file given above does not reach the user's message.
    EXPECT_EQ(refused.error().message(), "No language model is ready, so editing by voice cannot run.");
}

TEST(ModelEditRewriter, UnclearIntentMakesNoModelCall) {
    RewriterHarness h;
    EXPECT_EQ(h.rewrite("blue", "?!"), tl::unexpected(EditRewriteError::rejected(R::unclear)));
    EXPECT_TRUE(h.model->sessions().empty());
}

TEST(ModelEditRewriter, PicksInstructionsByIntentAndChecksTheReply) {
    RewriterHarness h;
    h.answer("\"We will meet on Monday morning.\"\n\n");
    // Five words are selected, so "purple" is taken as an instruction; over "blue" below it is a
    // replacement. The reply also loses its quotes and line breaks.
    EXPECT_EQ(h.rewrite("we meet on monday morning", "purple"), "We will meet on Monday morning.");
    h.answer("Purple");
    EXPECT_EQ(h.rewrite("blue", "purple"), "Purple");
    const auto sessions = h.model->sessions();
    // Stops here on a wrong count, since the lines below index both sessions.
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0]->instructions(), ModelEditRewriter::instructionInstructions);
    EXPECT_EQ(sessions[0]->prompts().front(), EditByVoiceTemplate::prompt("we meet on monday morning", "purple", true));
    EXPECT_EQ(sessions[1]->instructions(), ModelEditRewriter::replacementInstructions);

    h.answer("I'm sorry, but I cannot help with that.");
    EXPECT_EQ(h.rewrite("blue", "purple"), tl::unexpected(EditRewriteError::rejected(R::looksLikeRefusal)));
}

TEST(ModelEditRewriter, TimesOutAndFails) {
    RewriterHarness h;
    h.answer("Purple", seconds(9));
    // The reply would be valid, but it comes after 9 seconds against a limit of 8.
    EXPECT_EQ(h.rewrite("blue", "purple"), tl::unexpected(EditRewriteError::failed("timedOut")));
    h.model->setScript([](const std::string&, const std::string&) {
        return platform::FakeReply::error(platform::LanguageModelSessionError::generation(
            platform::GenerationError::decodingFailure));
    });
    const auto failed = h.rewrite("blue", "purple");
    EXPECT_EQ(failed, tl::unexpected(EditRewriteError::failed("generationFailed")));
    // The message leaves out the reason, which is kept in the error value for the code to compare.
    EXPECT_EQ(failed.error().message(), "That did not work. Nothing was changed.");
    EXPECT_EQ(EditRewriteError::rejected(R::sameWord).message(),
              "That came back as the same word. Try spelling it out.");
}

} // namespace
} // namespace quillotte
