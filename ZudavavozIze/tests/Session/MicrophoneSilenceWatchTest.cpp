#include "ZudavavozIze/Session/MicrophoneSilenceWatch.h"

#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quillotte {
namespace {

struct SilenceWatchTest : ::testing::Test {
    ManualScheduler scheduler;
    std::vector<bool> told;
    std::shared_ptr<MicrophoneSilenceWatch> watch = MicrophoneSilenceWatch::make(
        scheduler.main(), scheduler.continuousClock(), [this](bool silent) { told.push_back(silent); });
    static constexpr Duration limit = MicrophoneSilenceWatch::limit;
    void TearDown() override { scheduler.advance(seconds(60)); }
};

// A device that sends nothing is told once the limit has passed, from the
// start or after its last buffer; a buffer takes it back at once.
TEST_F(SilenceWatchTest, NoBufferForTheLimitIsSilenceAndABufferEndsIt) {
    watch->start();
    scheduler.advance(limit - milliseconds(1));
    EXPECT_TRUE(told.empty());
    scheduler.advance(milliseconds(1));
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_TRUE(watch->isSilent());

    watch->heard();
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    scheduler.advance(milliseconds(300));
    watch->heard();
    scheduler.advance(limit - milliseconds(1));
    EXPECT_EQ(told.size(), 2u) << "the limit runs from the last buffer";
    scheduler.advance(milliseconds(1));
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));

    watch->stop();
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
    scheduler.advance(seconds(10));
    EXPECT_EQ(told.size(), 4u);
}

// Buffers that keep coming, even 0.6 s apart as from an 8 kHz device, are
// never silence; nothing is watched outside a capture, and a new capture
// gets the whole limit again.
TEST_F(SilenceWatchTest, BuffersInTimeAndNoCaptureAreNeverSilence) {
    watch->start();
    for (int i = 0; i < 20; ++i) {
        scheduler.advance(milliseconds(600));
        watch->heard();
    }
    scheduler.advance(limit - milliseconds(1));
    EXPECT_TRUE(told.empty());
    watch->stop();
    scheduler.advance(seconds(10));
    watch->heard();
    scheduler.advance(seconds(10));
    EXPECT_TRUE(told.empty());

    watch->start();
    scheduler.advance(limit - milliseconds(1));
    EXPECT_TRUE(told.empty());
    scheduler.advance(milliseconds(1));
    EXPECT_EQ(told, std::vector<bool>{true});
    watch->start();
    EXPECT_EQ(told, (std::vector<bool>{true, false})) << "a new capture has heard nothing yet, but has only begun";
}

} // namespace
} // namespace quillotte
