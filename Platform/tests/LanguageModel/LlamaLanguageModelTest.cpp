/*
 * Tests LlamaLanguageModel against small model files generated on the spot, some that recite a
 * fixed text and one with random weights. LlamaHarness owns the scheduler, the folder and a hook
 * called on decodes; tests write the file, make a model and run its tasks on the scheduler. The
 * hook lets a test cancel in the middle of an answer. Two short tests at the end cover the model
 * file's location and the private cloud model that is not offered.
 */
#include "Platform/LanguageModel/LanguageModelLocation.h"
#include "Platform/LanguageModel/LlamaLanguageModel.h"
#include "Platform/LanguageModel/UnofferedPrivateCloudLanguageModel.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"
#include "Platform/tests/LanguageModel/LanguageModelContract.h"
#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace quillotte::platform {
namespace {

using Generated = testing::GeneratedLanguageModel;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Models made here call back into the harness through this, so it must stay in place and outlive
// them; tests declare it first. The file is only a path until a test writes to it.
struct LlamaHarness {
    ManualScheduler scheduler;
    TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "model.gguf";
    // Counts decodes of all models made by this harness together and is never reset.
    int decodes = 0;
    std::function<void(int)> onDecode;

    std::shared_ptr<LlamaLanguageModel> make(std::int64_t contextSize = 4096) {
        LlamaLanguageModel::Options options{file, contextSize, 2, &scheduler.blocking(), [this] {
                                                ++decodes;
                                                if (onDecode) onDecode(decodes);
                                            }};
        return LlamaLanguageModel::make(std::move(options));
    }
    template <class T>
    T run(Task<T> task) {
        return runOn(scheduler, std::move(task));
    }
    tl::expected<std::string, LanguageModelSessionError> answer(LanguageModel& model, std::string prompt,
                                                                GenerationOptions options = {}) {
        // The session is a temporary that lives to the end of this full expression, which includes
        // the whole run. Storing the task first and running it on the next line would end the
        // session before its answer.
        return run(model.makeSession("You clean up transcripts.")->respond(std::move(prompt), options));
    }
};

// Availability tells the two cases apart, modelNotReady for a missing file and other for one that
// cannot be loaded, while an answer fails with assetsUnavailable in both.
TEST(LlamaLanguageModel, AMissingOrDamagedFileIsReportedAndNothingIsLost) {
    LlamaHarness h;
    auto model = h.make();
    const LanguageModelAvailability missing = h.run(model->availability());
    ASSERT_FALSE(missing.isAvailable());
    EXPECT_EQ(missing.unavailableCase()->reason, LanguageModelUnavailableReason::modelNotReady);
    EXPECT_THAT(missing.unavailableCase()->detail, HasSubstr(h.file.string()));
    EXPECT_EQ(h.answer(*model, "hello"), tl::unexpected(LanguageModelSessionError::generation(GenerationError::assetsUnavailable)));
    EXPECT_EQ(h.run(model->tokenCount("hello", TokenCountRole::prompt)),
              tl::unexpected(LanguageModelSessionError::generation(GenerationError::assetsUnavailable)));

    struct Damage {
        const char* name;
        std::function<void(const std::filesystem::path&)> write;
    };
    const Damage damages[] = {
        {"empty", [](const std::filesystem::path& p) { writeFile(p, ""); }},
        {"notGguf", [](const std::filesystem::path& p) { writeFile(p, "this is a text file, not a model\n"); }},
        {"truncated", [](const std::filesystem::path& p) {
             // Written whole, then cut to half its size, so the file starts like a good one and
             // fails further in.
             Generated::writeScripted(p, "Hello there.");
             std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        damage.write(h.file);
        // Each kind of damage gets a model of its own, so no result can carry over from the file
        // before it.
        auto fresh = h.make();
        const LanguageModelAvailability broken = h.run(fresh->availability());
        ASSERT_FALSE(broken.isAvailable());
        EXPECT_EQ(broken.unavailableCase()->reason, LanguageModelUnavailableReason::other);
        EXPECT_THAT(broken.unavailableCase()->detail, StartsWith("cannot load " + h.file.string() + " as a language model: "));
        EXPECT_EQ(h.answer(*fresh, "hello"),
                  tl::unexpected(LanguageModelSessionError::generation(GenerationError::assetsUnavailable)));
    }

    // The file is looked for again: once a good one is there, it loads.
    Generated::writeScripted(h.file, "Hello there.");
    // This is the model that found no file at the start of the test, not a new one, so an early
    // failure must not be remembered for good.
    EXPECT_TRUE(h.run(model->availability()).isAvailable());
    EXPECT_EQ(h.answer(*model, "hello"), "Hello there.");
}

// With no path set at all the reason is the same as for a path where no file exists.
TEST(LlamaLanguageModel, NoConfiguredFileIsModelNotReady) {
    ManualScheduler scheduler;
    auto model = LlamaLanguageModel::make({std::nullopt, 4096, 1, &scheduler.blocking(), {}});
    const LanguageModelAvailability a = runOn(scheduler, model->availability());
    ASSERT_FALSE(a.isAvailable());
    EXPECT_EQ(a.unavailableCase()->reason, LanguageModelUnavailableReason::modelNotReady);
}

TEST(LlamaLanguageModel, GreedyAnswersComeBackExactly) {
    // The texts hold multi-byte characters, line breaks and repeated words. Comparing the whole
    // string catches a character split between tokens and lost, and any trimming.
    for (const char* text : {"Gr\u00fc\u00dfe, Zo\u00eb! \U0001F600", "1. milk\n2. eggs\n3. bread", "Ok ok ok."}) {
        SCOPED_TRACE(text);
        LlamaHarness h;
        Generated::writeScripted(h.file, text);
        auto model = h.make();
        EXPECT_EQ(h.answer(*model, "whatever was said"), text);
    }
}

// A session keeps the last prompt in its cache, and an ended session's
// context goes to the next session with its cache; each evaluates only where
// its tokens differ from those. The answers must be those of a context made
// anew, token for token, whatever came before (a random model's answer
// depends on every token it has read).
TEST(LlamaLanguageModel, AReusedCacheAnswersAsANewContextWouldTokenForToken) {
    LlamaHarness h;
    // Both models below read this one file, so a difference between their answers can only come
    // from what their contexts hold.
    Generated::writeRandom(h.file, {.embedding = 64, .layers = 2, .vocabulary = 512, .attentionOutputSpread = 1.0f}, 7);
    auto model = h.make();
    auto reference = h.make();
    // Without this the reference would hand its own contexts on from session to session, and the
    // expected answers would depend on the reuse under test.
    reference->keepNoSpareContext();
    GenerationOptions limited;
    // Random weights give no promise of ever ending an answer, so the limit keeps each one short.
    limited.maximumResponseTokens = 12;
    const auto fresh = [&](const std::string& instructions, const std::string& prompt) {
        return h.run(reference->makeSession(instructions)->respond(prompt, limited));
    };
    const std::string instructions = "You clean up transcripts.";
    const std::string examples = "Examples:\nInput: um so the meeting is at noon\nOutput: The meeting is at noon.\n\n";
    // The order is part of the test, as each prompt meets the cache left by the one before. The
    // second, for example, can share everything up to "today" against "tomorrow", while the fifth
    // drops the examples and leaves cached tokens that must not be read.
    const std::vector<std::string> prompts = {
        examples + "send the report today",
        examples + "send the report tomorrow", // differs in its last words
        examples + "send the report today",    // the first again, cached but for the answer
        examples + "send the report today",    // exactly the prompt the cache holds
        "send the report today",               // shorter than what is cached
        examples + "call the team",
    };
    auto kept = model->makeSession(instructions);
    h.run(kept->prewarm());
    for (const std::string& prompt : prompts) {
        SCOPED_TRACE(prompt);
        const auto expected = fresh(instructions, prompt);
        // Two equal errors would also compare equal below, so the reference must have really
        // answered.
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(h.run(kept->respond(prompt, limited)), expected);
    }
    // An answer cut short while its prompt was read leaves the cache usable.
    std::optional<TaskHandle<tl::expected<std::string, LanguageModelSessionError>>> handle;
    // The callback dereferences the handle, which is still empty here, so no decode may happen
    // before the assignment below. That holds as long as the work starts only when the scheduler
    // is run.
    h.onDecode = [&handle](int) { handle->cancel(); };
    handle = spawn(h.scheduler.main(), kept->respond(examples + "a stopped one", limited));
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(handle->isFinished());
    EXPECT_EQ(*handle->finishedValue(), tl::unexpected(LanguageModelSessionError::cancelled()));
    // Both models share this hook. Left set, it would cancel the finished handle again on every
    // later decode.
    h.onDecode = nullptr;
    EXPECT_EQ(h.run(kept->respond(prompts[1], limited)), fresh(instructions, prompts[1]));

    // Sessions of other instructions, one after another, take the context on:
    // same beginning, another ending, and wholly other instructions.
    kept.reset();
    // Each session is a temporary that ends with its comparison, which frees its context for the
    // next round.
    for (const std::string& other : {instructions + " Keep it short.", std::string("Answer in French."), instructions}) {
        SCOPED_TRACE(other);
        const auto expected = fresh(other, prompts[0]);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(h.run(model->makeSession(other)->respond(prompts[0], limited)), expected);
    }
}

TEST(LlamaLanguageModel, TheContextIsTheSmallerOfTheSettingAndTheModel) {
    LlamaHarness h;
    Generated::writeScripted(h.file, "Hi.", false, {.contextLength = 2048});
    auto model = h.make(4096);
    EXPECT_EQ(model->contextSize(), 4096) << "before the model is read";
    // Asking for availability is what loads the file. Until then only the setting is known, so the
    // size drops from 4096 to 2048 here, and a caller that read it earlier holds too large a
    // number.
    ASSERT_TRUE(h.run(model->availability()).isAvailable());
    EXPECT_EQ(model->contextSize(), 2048);
}

TEST(LlamaLanguageModel, ControlTokensAreReadOnlyFromTheTemplate) {
    LlamaHarness h;
    Generated::writeScripted(h.file, "Hi.");
    auto model = h.make();
    ASSERT_TRUE(h.run(model->availability()).isAvailable());
    // The counts of empty text hold only what the template adds. Subtracting them leaves the
    // tokens of the text itself, 3 for "abc"; a marker read as one control token would leave 1
    // instead of 10.
    const auto none = h.run(model->tokenCount("", TokenCountRole::prompt));
    const auto marker = h.run(model->tokenCount("<|im_end|>", TokenCountRole::prompt));
    const auto plain = h.run(model->tokenCount("abc", TokenCountRole::instructions));
    const auto noInstructions = h.run(model->tokenCount("", TokenCountRole::instructions));
    ASSERT_TRUE(none && marker && plain && noInstructions);
    // Ten characters, ten tokens: a dictated or copied marker cannot end the turn.
    EXPECT_EQ(*marker - *none, 10);
    EXPECT_EQ(*plain - *noInstructions, 3);
    EXPECT_GT(*none, 0) << "the template's own markers";
}

TEST(LlamaLanguageModel, AStopReachesLlamaThroughTheAbortCallback) {
    LlamaHarness h;
    Generated::writeScripted(h.file, "on and on", /*endless=*/true);
    auto model = h.make();
    auto session = model->makeSession("You clean up transcripts.");
    std::optional<TaskHandle<tl::expected<std::string, LanguageModelSessionError>>> handle;
    // The stop arrives after the check before a token and before llama.cpp
    // evaluates it: only the abort callback can end that evaluation.
    h.onDecode = [&handle](int n) {
        // The counter starts at 0 in a new harness, so this fires once, on the eighth decode of
        // this answer.
        if (n == 8) handle->cancel();
    };
    handle = spawn(h.scheduler.main(), session->respond("keep going", GenerationOptions::greedy()));
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(handle->isFinished());
    EXPECT_EQ(*handle->finishedValue(), tl::unexpected(LanguageModelSessionError::cancelled()));
    EXPECT_EQ(model->abortedEvaluationsForTesting(), 1);
    // The eighth decode is the one cut off, and no ninth may start after it.
    EXPECT_EQ(h.decodes, 8);
    EXPECT_FALSE(session->isResponding());
    // The session is still good afterwards.
    h.onDecode = nullptr;
    GenerationOptions limited;
    limited.maximumResponseTokens = 6;
    // Reaching the token limit is a normal end and not an error. The endless script starts over
    // without a separator, so six tokens give its text twice, run together.
    EXPECT_EQ(h.run(session->respond("keep going", limited)), "on and onon and on");
}

TEST(LlamaLanguageModel, OneAnswerAtATime) {
    LlamaHarness h;
    Generated::writeScripted(h.file, "Hi.");
    auto model = h.make();
    auto session = model->makeSession("x");
    // Both are spawned before the scheduler runs, so the second finds the first still under way.
    // It is refused at once with an error rather than queued, and the first answer is not
    // disturbed.
    auto first = spawn(h.scheduler.main(), session->respond("go", GenerationOptions::greedy()));
    auto second = spawn(h.scheduler.main(), session->respond("go", GenerationOptions::greedy()));
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(first.isFinished() && second.isFinished());
    EXPECT_EQ(*first.finishedValue(), "Hi.");
    EXPECT_EQ(*second.finishedValue(),
              tl::unexpected(LanguageModelSessionError::generation(GenerationError::concurrentRequests)));
}

TEST(LlamaLanguageModel, APromptOrAnswerBeyondTheContextIsRefused) {
    LlamaHarness h;
    Generated::writeScripted(h.file, "on and on", true);
    // A context of 96 is small enough to fill quickly. The 200 letters fail as a prompt; "go"
    // fits, but the endless answer then uses up what is left, and the caller gets the error
    // instead of the partial text.
    auto model = h.make(96);
    ASSERT_TRUE(h.run(model->availability()).isAvailable());
    EXPECT_EQ(h.answer(*model, std::string(200, 'x')),
              tl::unexpected(LanguageModelSessionError::generation(GenerationError::exceededContextWindowSize)));
    EXPECT_EQ(h.answer(*model, "go"),
              tl::unexpected(LanguageModelSessionError::generation(GenerationError::exceededContextWindowSize)))
        << "an answer that never ends fills the context";
}

TEST(LanguageModelLocation, TheSettingNamesAFileInTheFolder) {
    const std::filesystem::path data = "/home/u/.local/share/quillotte";
    EXPECT_EQ(LanguageModelLocation::fileSetting.name, "engine.cleanup.languageModelFile");
    EXPECT_EQ(LanguageModelLocation::file(data, LanguageModelLocation::fileSetting.defaultValue),
              data / "LanguageModels" / "model.gguf");
    EXPECT_EQ(LanguageModelLocation::file(data, "qwen.gguf"), data / "LanguageModels" / "qwen.gguf");
    // The name must be one plain file name. "a/b.gguf" is refused although it would stay inside
    // the folder, and "." and ".." although they hold no separator. Refusal is an empty result,
    // with no fallback to the default file.
    for (const char* bad : {"", ".", "..", "../secrets.gguf", "a/b.gguf", "/etc/passwd"})
        EXPECT_EQ(LanguageModelLocation::file(data, bad), std::nullopt) << bad;
}

TEST(UnofferedPrivateCloudLanguageModel, IsNeverAvailableHere) {
    ManualScheduler scheduler;
    UnofferedPrivateCloudLanguageModel cloud;
    EXPECT_EQ(runOn(scheduler, cloud.availability()),
              PrivateCloudAvailability::unavailable(PrivateCloudAvailability::Reason::deviceNotEligible));
    EXPECT_FALSE(runOn(scheduler, cloud.contextSize()));
    // A session can still be made when the model is unavailable; the failure comes as an error
    // from respond, so callers must handle it there too.
    EXPECT_EQ(runOn(scheduler, cloud.makeSession("x")->respond("hi", GenerationOptions::greedy())),
              tl::unexpected(LanguageModelSessionError::privateCloud(PrivateCloudModelError::other)));
}

} // namespace
} // namespace quillotte::platform
