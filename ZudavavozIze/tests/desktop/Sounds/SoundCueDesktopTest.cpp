#include "ZudavavozIze/Sounds/SoundCuePlayer.h"

#include "DictationCore/Concurrency/ManualScheduler.h"
#include "Platform/Audio/PulseAudioCueSoundOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace quillotte {
namespace {

// The loudest 50 ms block (RMS) the null sink's monitor hears while
// `during` runs, listening for at most `timeout`; stops at the first block
// louder than `enough`.
double loudestHeard(const std::function<void()>& during, double enough, std::chrono::seconds timeout) {
    std::unique_ptr<FILE, int (*)(FILE*)> recorder(
        popen("exec parec -d test_out.monitor --raw --format=s16le --rate=16000 --channels=1 --latency-msec=20", "r"),
        pclose);
    if (!recorder) return -1;
    // Let the recording stream start before the sound does.
    std::int16_t block[800];
    if (std::fread(block, sizeof block[0], 800, recorder.get()) != 800) return -1;
    during();
    double loudest = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline && loudest <= enough) {
        if (std::fread(block, sizeof block[0], 800, recorder.get()) != 800) break;
        double sum = 0;
        for (const std::int16_t s : block) sum += (s / 32768.0) * (s / 32768.0);
        loudest = std::max(loudest, std::sqrt(sum / 800));
    }
    return loudest;
}

TEST(SoundCueDesktopTest, APlayedCueIsHeardOnTheNullSinksMonitor) {
    auto output = platform::PulseAudioCueSoundOutput::create();
    ASSERT_TRUE(output) << "no PulseAudio server: run inside scripts/with-desktop.sh";
    ManualScheduler scheduler;
    SoundCueSettings settings;
    settings.cueVolumePercent = 100;
    SoundCuePlayer player([&] { return settings; }, *output, scheduler.main(), QUILLOTTE_SOUNDS_DIR);
    // Switched off: nothing is heard (checked first, before any sound).
    settings.soundsEnabled = false;
    const double silent = loudestHeard(
        [&] {
            player.play(SoundCue::start);
            scheduler.runUntilIdle();
        },
        0.02, std::chrono::seconds(1));
    EXPECT_LT(silent, 0.02);

    settings.soundsEnabled = true;
    const double heard = loudestHeard(
        [&] {
            player.play(SoundCue::start);
            scheduler.runUntilIdle();
        },
        0.02, std::chrono::seconds(20));
    EXPECT_GT(heard, 0.02);

}

} // namespace
} // namespace quillotte
