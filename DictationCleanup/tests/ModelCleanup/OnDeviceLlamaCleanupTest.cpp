// The on-device clean-up engine over llama.cpp running generated models.
#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "DictationCleanup/tests/support/RunTask.h"
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "Platform/LanguageModel/LlamaLanguageModel.h"
#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace quillotte {
namespace {

using Generated = testing::GeneratedLanguageModel;

std::filesystem::path freshFolder(const std::string& name) {
    const auto folder = std::filesystem::path(::testing::TempDir()) /
                        ("quillotte-llama-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

CleanupContext contextFor(AppCategory category = AppCategory::prose) {
    CleanupContext c;
    c.appCategory = category;
    c.tokenBudget = 4096;
    return c;
}

// Every road through the answer checks, with llama.cpp giving the answer.
struct Road {
    const char* name;
    const char* transcript;
    const char* modelAnswer;
    std::optional<std::string> alreadyWritten;
    bool recoversFromEcho;
    tl::expected<std::string, CleanupFailure> result;
};

using F = CleanupFailure;
using R = PostCheckRejection;
// clang-format off
const Road kRoads[] = {
    {"accepted",        "the build is green",       "The build is green.",                            std::nullopt, true,  "The build is green."},
    {"preamble",        "the build is green",       "Here is the cleaned text:\nThe build is green.", std::nullopt, true,  "The build is green."},
    {"fenceAndQuotes",  "the build is green",       "```\n\"The build is green.\"\n```",              std::nullopt, true,  "The build is green."},
    {"nothingLeft",     "the build is green",       "Sure:",                                          std::nullopt, true,  tl::unexpected(F::postCheckRejected(R::length))},
    {"refusal",         "the build is green",       "I'm sorry, but I can't help with that.",         std::nullopt, true,  tl::unexpected(F::postCheckRejected(R::refusal))},
    {"echoCut",         "see you tomorrow",         "Thanks for the update. See you tomorrow.",      "Thanks for the update.", true,  "See you tomorrow."},
    {"echoKept",        "see you tomorrow",         "Thanks for the update. See you tomorrow.",      "Thanks for the update.", false, tl::unexpected(F::postCheckRejected(R::repeatedAlreadyWritten))},
    {"answered",        "what is the capital of australia", "Canberra is the capital.",              std::nullopt, true,  tl::unexpected(F::postCheckRejected(R::answeredInsteadOfCleaned))},
    {"instructionDone", "write a haiku about autumn", "Leaves drift in cold wind\nGolden light fades into dusk\nAutumn breathes goodbye", std::nullopt, true, tl::unexpected(F::postCheckRejected(R::answeredInsteadOfCleaned))},
    {"listLineDropped", "1. milk\n2. eggs\n3. bread", "1. Milk\n2. Eggs",                               std::nullopt, true,  tl::unexpected(F::postCheckRejected(R::droppedContent))},
    {"numberDropped",   "call me at 42",            "Call me.",                                       std::nullopt, true,  tl::unexpected(F::postCheckRejected(R::droppedContent))},
    {"tooShort",        "we should move the launch to the second week of june", "We should.",        std::nullopt, true,  tl::unexpected(F::postCheckRejected(R::length))},
    {"endingCut",       "send the report today",    "Send the report today. Let me know if you need anything else.", std::nullopt, true, "Send the report today."},
};
// clang-format on

class LlamaRoad : public ::testing::TestWithParam<Road> {};

TEST_P(LlamaRoad, EndsAsTheChecksSay) {
    const Road& road = GetParam();
    const auto folder = freshFolder(road.name);
    Generated::writeScripted(folder / "model.gguf", road.modelAnswer);
    ManualScheduler scheduler;
    auto model = platform::LlamaLanguageModel::make({folder / "model.gguf", 4096, 2, &scheduler.blocking(), {}});
    AppleOnDeviceCleanupEngine::Configuration c;
    c.model = model;
    c.executor = &scheduler.makeStrand();
    c.clock = &scheduler.continuousClock();
    c.recoversFromEcho = road.recoversFromEcho;
    auto engine = AppleOnDeviceCleanupEngine::make(std::move(c));
    CleanupContext context = contextFor();
    context.alreadyWritten = road.alreadyWritten;
    EXPECT_EQ(testing::runToEnd(scheduler, engine->cleanUp(road.transcript, context)), road.result);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(OnDeviceLlamaCleanup, LlamaRoad, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

// Real threads and the real clock: the generated model never emits an end
// token, so only the time limit ends its answer.
struct RealTimeRig {
    ManualScheduler waiter; // for runUntil only
    SharedPool pool{2};
    DefaultPoolScope poolScope{pool};
    Strand strand{pool};
    SystemContinuousClock clock;
    BlockingPool blocking{"llama-test"};
    const std::int64_t modelsBefore = platform::LlamaLanguageModel::modelsAliveForTesting();
    std::filesystem::path folder;
    std::shared_ptr<platform::LlamaLanguageModel> model;
    std::shared_ptr<AppleOnDeviceCleanupEngine> engine;

    RealTimeRig(const std::string& name, std::function<void()> beforeDecode) : folder(freshFolder(name)) {
        Generated::writeScripted(folder / "model.gguf", "and the text goes on", /*endless=*/true,
                                 {.embedding = 256, .layers = 2, .heads = 4, .kvHeads = 2, .feedForward = 512});
        model = platform::LlamaLanguageModel::make({folder / "model.gguf", 16384, 1, &blocking, std::move(beforeDecode)});
        AppleOnDeviceCleanupEngine::Configuration c;
        c.model = model;
        c.executor = &strand;
        c.clock = &clock;
        c.timeout = milliseconds(400);
        c.scalesTimeoutWithLength = false;
        engine = AppleOnDeviceCleanupEngine::make(std::move(c));
    }
    ~RealTimeRig() {
        // A generation cut by the time limit winds down on the pools after
        // its answer was given, and its task holds the session, the model and
        // their llama.cpp context until it ends; the pools must not go before
        // it has ended and freed them.
        engine.reset();
        model.reset();
        EXPECT_TRUE(
            waiter.runUntil([&] { return platform::LlamaLanguageModel::modelsAliveForTesting() == modelsBefore; },
                            std::chrono::seconds(20)));
        std::filesystem::remove_all(folder);
    }

    // The clean-up, once the model is loaded.
    tl::expected<std::string, CleanupFailure> cleanUp() {
        // Loaded first, so the limit is on the answer alone.
        auto ready = spawn(pool, engine->availability());
        EXPECT_TRUE(waiter.runUntil([&] { return ready.isFinished(); }, std::chrono::seconds(20)));
        auto handle = spawn(pool, engine->cleanUp("tell me more about the plan", contextFor()));
        EXPECT_TRUE(waiter.runUntil([&] { return handle.isFinished(); }, std::chrono::seconds(20)));
        return *handle.finishedValue();
    }
    // The generation the time limit cut has seen the stop and ended.
    bool stopped(std::int64_t answers) {
        return waiter.runUntil([&] { return model->stoppedAnswersForTesting() == answers; }, std::chrono::seconds(20));
    }
};

// How soon the answer ends after the limit is the benchmark's to measure;
// here, what ends it: the limit, and the stop reaching the generation.
TEST(OnDeviceLlamaCleanup, AnAnswerThatNeverEndsIsCutAtTheLimit) {
    RealTimeRig rig("endless", nullptr);
    EXPECT_EQ(rig.cleanUp(), tl::unexpected(CleanupFailure::timedOut()));
    EXPECT_TRUE(rig.stopped(1));
    // The model is free again: a new clean-up is cut by its own limit too.
    EXPECT_EQ(rig.cleanUp(), tl::unexpected(CleanupFailure::timedOut()));
    EXPECT_TRUE(rig.stopped(2));
}

TEST(OnDeviceLlamaCleanup, TheTimeOutReachesLlamaThroughTheAbortCallback) {
    // Holds one token's evaluation until the time limit has stopped the
    // answer, so the stop is in place when llama.cpp starts evaluating.
    std::mutex mutex;
    std::condition_variable released;
    bool timedOut = false;
    std::atomic<int> decodes{0};
    RealTimeRig rig("abort", [&] {
        if (decodes.fetch_add(1) != 20) return;
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return timedOut; });
    });
    // The answer is given at the limit while the evaluation is still held.
    const tl::expected<std::string, CleanupFailure> result = rig.cleanUp();
    {
        std::lock_guard lock(mutex);
        timedOut = true;
    }
    released.notify_all();
    EXPECT_EQ(result, tl::unexpected(CleanupFailure::timedOut()));
    EXPECT_TRUE(
        rig.waiter.runUntil([&] { return rig.model->abortedEvaluationsForTesting() == 1; }, std::chrono::seconds(20)));
    EXPECT_TRUE(rig.stopped(1));
}

} // namespace
} // namespace quillotte
