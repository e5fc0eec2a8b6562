/*
 * Plays the start cue through a real PulseAudio output and measures the loudest level recorded
 * meanwhile, once with sounds off and once with them on.
 */
#include "ZudavavozIze/Sounds/SoundCuePlayer.h"

#include "Platform/Audio/PulseAudioCueSoundOutput.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/desktop/support/SinkMonitor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace quillotte {
namespace {

TEST(SoundCueDesktopTest, APlayedCueIsHeardOnTheNullSinksMonitor) {
    auto output = platform::PulseAudioCueSoundOutput::create();
    ASSERT_TRUE(output) << "no PulseAudio server: run inside scripts/with-desktop.sh";
    ManualScheduler scheduler;
    // The player gets a callback that reads this object, so the switch can be changed below
    // without building a new player.
    SoundCueSettings settings;
    settings.cueVolumePercent = 100;
    testing::SinkMonitor monitor;
    ASSERT_TRUE(monitor.recording());
    SoundCuePlayer player([&] { return settings; }, *output, scheduler.main(), QUILLOTTE_SOUNDS_DIR);
    // Switched off: nothing is heard (checked first, before any sound).
    settings.soundsEnabled = false;
    const double silent = monitor.loudestDuring(
        [&] {
            // The scheduler is a manual one: what the player queues on it runs in runUntilIdle.
            player.play(SoundCue::start);
            scheduler.runUntilIdle();
        },
        0.02, std::chrono::seconds(1));
    EXPECT_LT(silent, 0.02);

    settings.soundsEnabled = true;
    // The same threshold as for silence, with twenty seconds in place of one.
    const double heard = monitor.loudestDuring(
        [&] {
            player.play(SoundCue::start);
            scheduler.runUntilIdle();
        },
        0.02, std::chrono::seconds(20));
    EXPECT_GT(heard, 0.02);

}

} // namespace
} // namespace quillotte
