/*
 * Checks that the session is handed the root's clean-up engine inside a FormattingCleanupEngine,
 * and gets a new wrapper when the root engine is replaced. FormattingCleanupWiring reads an
 * observable engine field and passes wrappers to a callback, which the tests use to capture or
 * count them. Replacements are observed through the scheduler, so each check of one comes after it
 * has been drained.
 */
#include "ZudavavozIze/Formatting/FormattingCleanupWiring.h"

#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Formatting/FormattingCleanupEngine.h"
#include "ZudavavozIze/tests/Session/Fakes/SessionFakes.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(FormattingCleanupWiring, TheSessionGetsAWrapperOverEveryNewRootEngine) {
    ManualScheduler scheduler;
    auto first = std::make_shared<FakeCleanupEngine>(scheduler.continuousClock());
    auto second = std::make_shared<FakeCleanupEngine>(scheduler.continuousClock());
    FormattingCleanupWiring::EngineField rootEngine(first);
    auto slot = std::make_shared<ToneOverrideSlot>();
    std::shared_ptr<CleanupEngine> sessionEngine;
    auto wiring = FormattingCleanupWiring::make(scheduler.main(), rootEngine, slot,
                                                [&](std::shared_ptr<CleanupEngine> e) { sessionEngine = std::move(e); });
    wiring->installFormattingCleanup();
    wiring->observeFormattingCleanup();

    // The scheduler has not run yet, so the first wrapper must already be there when the two calls
    // return.
    auto wrapper = std::dynamic_pointer_cast<FormattingCleanupEngine>(sessionEngine);
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->base(), first);
    EXPECT_EQ(wrapper->overrides(), slot);

    // Two replacements in a row show that observing goes on after the first change; the second one
    // also brings back an engine that was wrapped before.
    for (auto next : {second, first}) {
        rootEngine.set(next);
        scheduler.runUntilIdle();
        wrapper = std::dynamic_pointer_cast<FormattingCleanupEngine>(sessionEngine);
        ASSERT_TRUE(wrapper);
        EXPECT_EQ(wrapper->base(), next) << "observed again after each replacement";
    }
    EXPECT_EQ(rootEngine.get(), first) << "the root's own engine stays unwrapped";
}

TEST(FormattingCleanupWiring, AWrapperIsNeverPutAroundAWrapper) {
    ManualScheduler scheduler;
    auto slot = std::make_shared<ToneOverrideSlot>();
    auto wrapped = std::make_shared<FormattingCleanupEngine>(
        std::make_shared<FakeCleanupEngine>(scheduler.continuousClock()), slot);
    FormattingCleanupWiring::EngineField rootEngine(wrapped);
    int installs = 0;
    auto wiring = FormattingCleanupWiring::make(scheduler.main(), rootEngine, slot,
                                                [&](std::shared_ptr<CleanupEngine>) { ++installs; });
    wiring->installFormattingCleanup();
    wiring->observeFormattingCleanup();
    // Neither installing nor observing may call back while the root holds a wrapper, since a
    // double one would apply the slot at two levels.
    EXPECT_EQ(installs, 0);

    // The skipped wrapper does not end the observation: the next plain engine brings exactly one
    // call.
    rootEngine.set(std::make_shared<FakeCleanupEngine>(scheduler.continuousClock()));
    scheduler.runUntilIdle();
    EXPECT_EQ(installs, 1) << "a plain engine is wrapped as before";
}

} // namespace
} // namespace quillotte
