/*
 * Drives the slot that holds one speech model copy, and the planner that picks the slot's next
 * step, without a real model. A fake loader sleeps on a manual clock, so a load stays in flight
 * until a test moves time on, and a second request can be made to meet it there. Tests judge the
 * slot from outside by three records: how often the loader ran, how often a copy was unloaded, and
 * the sequence of stages the observer heard, where an empty value means nothing is served. The
 * planner tests need none of this, as they are plain calls on values.
 */
#include "DictationSpeech/Whisper/SpeechModelSlot.h"
#include "DictationSpeech/Whisper/SpeechModelStaging.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

using namespace quillotte;
using Stage = SpeechModelStage;
using Step = SpeechModelStaging::Step;

namespace {

struct Copy final : SpeechModelPayload {
    explicit Copy(Stage s, int* unloads) : stage(s), unloads(unloads) {}
    Task<void> unload() override {
        // The count lives in the Loads that made this copy, so it still tells of unloads after the
        // slot has dropped the copy itself.
        ++*unloads;
        co_return;
    }
    Stage stage;
    int* unloads;
};

enum class LoadError { failed };
inline std::string_view errorDomain(LoadError) { return "test.LoadError"; }
inline long errorCode(LoadError) { return 0; }

// A loader that takes one second of the manual clock, and fails when told.
struct Loads {
    ManualScheduler& scheduler;
    int calls = 0;
    int unloads = 0;
    bool fail = false;

    // Static, with the object passed as a pointer: the coroutine keeps its parameters in its own
    // frame, so it does not depend on the lambda that started it still being there after the
    // sleep.
    static Task<SpeechModelSlot::LoadResult> load(Loads* self, Stage stage) {
        // Counted before the sleep, so loads still in flight and loads that fail are included.
        ++self->calls;
        auto slept = co_await sleep(self->scheduler.continuousClock(), seconds(1));
        (void)slept;
        // Read after the sleep, so the value that counts is the one set when the second is over,
        // not when the load began.
        if (self->fail) co_return tl::unexpected(AnyError(LoadError::failed));
        co_return SpeechModelSlot::Payload(std::make_shared<Copy>(stage, &self->unloads));
    }
    SpeechModelSlot::Loader loader() {
        return [this](Stage stage) { return load(this, stage); };
    }
};

struct Fixture {
    ManualScheduler scheduler;
    // Built on a strand of the scheduler above, so the scheduler has to be declared first.
    std::shared_ptr<SpeechModelSlot> slot = SpeechModelSlot::make(scheduler.makeStrand());
    Loads loads{scheduler};
    std::vector<std::optional<Stage>> heard;

    Fixture() {
        // The observer captures this, so a fixture must stay where it was built. Registering on an
        // empty slot adds nothing to heard, which is why the tests can compare the whole list.
        run(slot->setServingObserver([this](std::optional<Stage> s) { heard.push_back(s); }));
    }
    // Starts a task and lets it go as far as it can without advancing the clock. A load begun this
    // way is left inside its sleep, which lets a test place another request beside it.
    template <class T>
    TaskHandle<T> begin(Task<T> task) {
        auto handle = spawn(scheduler.main(), std::move(task));
        scheduler.runUntilIdle();
        return handle;
    }
    template <class T>
    T finished(TaskHandle<T> handle) {
        // Ten seconds is ample, as two loads in a row need two. The bound turns a task that never
        // ends into a failed expectation instead of an endless loop.
        for (int i = 0; i < 10 && !handle.isFinished(); ++i) scheduler.advance(seconds(1));
        EXPECT_TRUE(handle.isFinished());
        return *handle.finishedValue();
    }
    template <class T>
    T run(Task<T> task) {
        return finished(begin(std::move(task)));
    }
    void run(Task<void> task) {
        auto handle = begin(std::move(task));
        for (int i = 0; i < 10 && !handle.isFinished(); ++i) scheduler.advance(seconds(1));
        EXPECT_TRUE(handle.isFinished());
    }
};

// Unwraps the result, then the shared pointer. The result must hold a payload, and the cast is
// valid because the loader here makes no payload but Copy.
Stage stageOf(const SpeechModelSlot::LoadResult& r) { return static_cast<Copy&>(**r).stage; }

} // namespace

TEST(SpeechModelStaging, PlansTheNextStep) {
    using S = std::set<Stage>;
    struct Row {
        const char* name;
        std::optional<Stage> serving;
        S prepared;
        // Holds back the swap and nothing else in this table: with graphics serving and the neural
        // engine prepared, false gives the release and load, true gives nothing. With nothing
        // served, true still gives a load.
        bool running;
        Step step;
    };
    // clang-format off
    const Row rows[] = {
        {"nothingServedNothingPrepared", std::nullopt,   {},                  true,  Step::loadToServe(Stage::graphics)},
        {"nothingServedNeuralPrepared",  std::nullopt,   {Stage::neuralEngine}, false, Step::loadToServe(Stage::neuralEngine)},
        {"neuralServed",                 Stage::neuralEngine, {},             false, Step::nothing()},
        {"graphicsServedNotPrepared",    Stage::graphics, {Stage::graphics},  false, Step::specialiseInTheBackground()},
        {"graphicsServedPreparedIdle",   Stage::graphics, {Stage::neuralEngine}, false, Step::releaseThenLoadTheNeuralEngine()},
        {"graphicsServedPreparedBusy",   Stage::graphics, {Stage::neuralEngine}, true,  Step::nothing()},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpeechModelStaging::plan(row.serving, row.prepared, row.running), row.step);
    }
    // A prepared neural engine wins even over a stage asked for by name.
    EXPECT_EQ(SpeechModelStaging::stageToLoad(Stage::graphics, {Stage::neuralEngine}), Stage::neuralEngine);
    EXPECT_EQ(SpeechModelStaging::stageToLoad(std::nullopt, {Stage::graphics}), Stage::graphics);
    EXPECT_EQ(fromRawValue<Stage>(std::string("neural engine")), std::nullopt);
    EXPECT_EQ(fromRawValue<Stage>(std::string("neuralEngine")), Stage::neuralEngine);
}

TEST(SpeechModelSlot, RequestsForTheStageBeingLoadedShareOneLoadAndAServedCopyIsReused) {
    Fixture f;
    // Both requests are begun before the clock moves, so the second falls within the first one's
    // load.
    auto first = f.begin(f.slot->ensureLoaded(Stage::graphics, f.loads.loader()));
    auto second = f.begin(f.slot->ensureLoaded(Stage::graphics, f.loads.loader()));
    EXPECT_TRUE(f.run(f.slot->isLoading()) || first.isFinished());
    auto a = f.finished(first);
    auto b = f.finished(second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(f.loads.calls, 1);
    auto again = f.run(f.slot->ensureLoaded(Stage::graphics, f.loads.loader()));
    EXPECT_EQ(*again, *a);
    EXPECT_EQ(f.loads.calls, 1);
    // One entry: filling an empty slot reports no empty value first, and reusing the copy reports
    // nothing.
    EXPECT_EQ(f.heard, (std::vector<std::optional<Stage>>{Stage::graphics}));
    EXPECT_TRUE(f.run(f.slot->serve(Stage::graphics, f.loads.loader())));
    EXPECT_EQ(f.loads.calls, 1);
}

TEST(SpeechModelSlot, ALoadOfAnotherStageWaitsThenReplacesTheCopy) {
    Fixture f;
    auto neural = f.begin(f.slot->ensureLoaded(Stage::neuralEngine, f.loads.loader()));
    auto graphics = f.begin(f.slot->ensureLoaded(Stage::graphics, f.loads.loader()));
    EXPECT_EQ(stageOf(f.finished(neural)), Stage::neuralEngine);
    EXPECT_EQ(stageOf(f.finished(graphics)), Stage::graphics);
    // The neural copy arrives after the first second, is given up for the waiting request, and
    // graphics follows a second later. The empty value in between shows that two copies are not
    // held at once.
    EXPECT_EQ(f.heard, (std::vector<std::optional<Stage>>{Stage::neuralEngine, std::nullopt, Stage::graphics}));
    EXPECT_EQ(f.loads.unloads, 1);

    // A forced load of the served stage unloads and reloads it.
    f.heard.clear();
    ASSERT_TRUE(f.run(f.slot->load(Stage::graphics, true, f.loads.loader())));
    EXPECT_EQ(f.heard, (std::vector<std::optional<Stage>>{std::nullopt, Stage::graphics}));
    EXPECT_EQ(f.loads.unloads, 2);
}

TEST(SpeechModelSlot, AFailedLoadLeavesTheSlotEmpty) {
    Fixture f;
    f.loads.fail = true;
    EXPECT_FALSE(f.run(f.slot->ensureLoaded(Stage::graphics, f.loads.loader())));
    EXPECT_TRUE(f.heard.empty());
    EXPECT_EQ(f.run(f.slot->currentPayload()), nullptr);

    f.loads.fail = false;
    ASSERT_TRUE(f.run(f.slot->ensureLoaded(Stage::graphics, f.loads.loader())));
    f.loads.fail = true;
    f.heard.clear();
    // The served copy is given up before the new load is tried, so a failure here leaves nothing
    // to fall back on and the observer hears just the empty value.
    EXPECT_FALSE(f.run(f.slot->ensureLoaded(Stage::neuralEngine, f.loads.loader())));
    EXPECT_EQ(f.heard, (std::vector<std::optional<Stage>>{std::nullopt}));
    EXPECT_EQ(f.run(f.slot->serving()), std::nullopt);

    f.heard.clear();
    const int unloads = f.loads.unloads;
    // Releasing a slot that is already empty is allowed, and neither reports nor unloads.
    f.run(f.slot->release());
    EXPECT_TRUE(f.heard.empty());
    EXPECT_EQ(f.loads.unloads, unloads);
}
