/*
 * Runs the bodies that SpeechEngine itself supplies for its optional operations, using an engine
 * that overrides little more than it must. Two small coroutines call them and collect the answers.
 * Each is spawned on a ManualScheduler and moves on when runUntilIdle is called, so results are
 * read only after that.
 */
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quillotte {
namespace {

// Supplies only the operations without a default.
class MinimalSpeechEngine : public SpeechEngine {
public:
    std::string identifier() const override { return "test.minimal"; }
    Task<SpeechEngineAvailability> availability() override { co_return SpeechEngineAvailability::available(); }
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string) override { co_return tl::expected<void, SpeechEngineError>{}; }
    // No test here opens a stream, so this and finish simply answer with an error.
    Task<tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError>> relayStream(AsyncStream<AudioChunk>) override {
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override {
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }
    Task<void> cancel() override { co_return; }
};

// Keeps every default but says its model runs on the graphics processor.
class GraphicsEngine final : public MinimalSpeechEngine {
public:
    // With this one override, the inherited observeServingPlan has to report graphics, which shows
    // that it asks the engine and does not use a fixed value.
    Task<SpeechServingPlan> servingPlan() override { co_return SpeechServingPlan::graphics; }
};

// The starting values of the last three fields differ from the expected defaults (true against
// false, unknown against apple, "unset" against empty), so an answer that was not stored is
// noticed.
struct Defaults {
    SpeechModelPreparationPlan plan;
    bool needsSpecialisation = true;
    SpeechServingPlan servingPlan = SpeechServingPlan::unknown;
    std::string modelBuild = "unset";
};

// The engine is taken by value so that the coroutine owns a share of it; the caller passes a
// temporary, which a reference would outlive.
Task<Defaults> readDefaults(std::shared_ptr<SpeechEngine> engine) {
    Defaults d;
    // It yields no value. Awaiting it shows that the default comes to an end, since otherwise the
    // handle would not be finished.
    co_await engine->specialiseInBackground();
    d.plan = co_await engine->preparationPlan();
    d.needsSpecialisation = co_await engine->needsSpecialisation();
    d.servingPlan = co_await engine->servingPlan();
    d.modelBuild = co_await engine->modelBuild();
    co_return d;
}

Task<void> observe(std::shared_ptr<SpeechEngine> engine, std::shared_ptr<std::vector<SpeechServingPlan>> seen) {
    // The capture holds its own share of the vector, which the use count in the last test relies
    // on.
    SpeechEngine::ServingPlanObserver observer = [seen](SpeechServingPlan plan) { seen->push_back(plan); };
    co_await engine->observeServingPlan(std::move(observer));
}

TEST(SpeechEngine, DefaultsOfTheOptionalOperations) {
    ManualScheduler scheduler;
    auto handle = spawn(scheduler.main(), readDefaults(std::make_shared<MinimalSpeechEngine>()));
    scheduler.runUntilIdle();
    // A hard stop, because the finished value is dereferenced next.
    ASSERT_TRUE(handle.isFinished());
    const Defaults d = *handle.finishedValue();
    EXPECT_EQ(d.plan, SpeechModelPreparationPlan::fallback);
    EXPECT_EQ(d.plan.kind, SpeechModelPreparationKind::warm);
    EXPECT_EQ(d.plan.estimate, milliseconds(1400));
    EXPECT_FALSE(d.needsSpecialisation);
    EXPECT_EQ(d.servingPlan, SpeechServingPlan::apple);
    EXPECT_EQ(d.modelBuild, "");
}

TEST(SpeechEngine, DefaultObserverIsCalledOnceAtOnceWithTheServingPlan) {
    struct Row {
        const char* name;
        std::shared_ptr<SpeechEngine> engine;
        SpeechServingPlan expected;
    };
    const Row rows[] = {
        {"defaultPlan", std::make_shared<MinimalSpeechEngine>(), SpeechServingPlan::apple},
        {"ownPlan", std::make_shared<GraphicsEngine>(), SpeechServingPlan::graphics},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own scheduler and vector, so calls from one row cannot be counted in
        // another.
        ManualScheduler scheduler;
        auto seen = std::make_shared<std::vector<SpeechServingPlan>>();
        auto handle = spawn(scheduler.main(), observe(row.engine, seen));
        scheduler.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        // Comparing with a list of one catches a missing call as well as a second one.
        EXPECT_EQ(*seen, std::vector<SpeechServingPlan>{row.expected});
        // Once the coroutine and its observer are gone, the local pointer is the last owner; a
        // stored observer would hold the count above 1.
        EXPECT_EQ(seen.use_count(), 1) << "the default keeps no observer";
    }
}

} // namespace
} // namespace quillotte
