/*
 * Checks that an engine which does not override its effective identifier reports its plain
 * identifier. A minimal engine is queried from a coroutine on a manually driven scheduler.
 */
#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Supplies only what every engine must.
class MinimalCleanupEngine final : public CleanupEngine {
public:
    std::string identifier() const override { return "rule-based"; }
    Task<CleanupEngineAvailability> availability() override { co_return CleanupEngineAvailability::available(); }
    Task<void> prewarm() override { co_return; }
    // Hands the transcript back unchanged and ignores the context.
    Task<tl::expected<std::string, CleanupFailure>> cleanUp(std::string transcript, CleanupContext) override {
        co_return transcript;
    }
};

// Takes the shared pointer by value, so the coroutine frame keeps the engine alive while the call
// is suspended.
Task<std::string> askEffectiveIdentifier(std::shared_ptr<CleanupEngine> engine) {
    std::string identifier = co_await engine->effectiveIdentifier();
    co_return identifier;
}

TEST(CleanupEngine, EffectiveIdentifierDefaultsToOwnIdentifier) {
    ManualScheduler scheduler;
    auto handle = spawn(scheduler.main(), askEffectiveIdentifier(std::make_shared<MinimalCleanupEngine>()));
    // The spawned task makes progress only when the scheduler is run, so the value is read after
    // this.
    scheduler.runUntilIdle();
    EXPECT_EQ(handle.finishedValue(), "rule-based");
}

} // namespace
} // namespace quillotte
