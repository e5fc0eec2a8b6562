/*
 * Writes a short WAV file, plays it through the input engine at 40 times real time and collects
 * what the tap hears. The tap and the end handler share a mutex, a condition variable and the
 * collected samples with the test, which waits until the end was told and enough silence followed.
 * A second test checks that text and a missing path are refused.
 */
#include "Platform/Audio/WavFileInputEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace quillotte::platform {
namespace {

namespace fs = std::filesystem;

// A 16-bit mono WAV of `frames` frames counting up from 1.
fs::path writeWav(const fs::path& path, std::uint32_t rate, std::uint32_t frames) {
    // Closed when the function returns, so the bytes are in the file before a caller opens it.
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    // Counting from 1 keeps the first recorded sample apart from the zeros of silence.
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(i + 1));
    return path;
}

TEST(WavFileInputEngine, PlaysTheRecordingInTapBuffersThenSilenceAndTellsTheEnd) {
    const fs::path wav = writeWav(fs::temp_directory_path() / ("quillotte-wav-" + std::to_string(getpid()) + ".wav"),
                                  16000, 1000);
    // 40 times real time: 1000 frames in buffers of 400 take about 1.6 ms of audio each.
    auto opened = WavFileInputEngine::open(wav, 40.0);
    ASSERT_TRUE(opened) << opened.error().description;
    WavFileInputEngine& input = **opened;
    EXPECT_EQ(input.inputFormat(), (AudioFormat{AudioFormat::CommonFormat::float32, 16000, 1, true}));
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<float> heard;
    bool ended = false;
    ASSERT_TRUE(input.installTap(400, input.inputFormat(), [&](const AudioPcmBuffer& buffer, std::optional<MonotonicTime>) {
        std::lock_guard lock(mutex);
        // Holds for the buffer where the recording ends too: 1000 frames fill two buffers and half
        // of a third, and zeros fill the rest.
        EXPECT_EQ(buffer.frameLength(), 400u);
        heard.insert(heard.end(), buffer.floatChannel(0), buffer.floatChannel(0) + buffer.frameLength());
        changed.notify_all();
    }));
    input.setEndHandler([&] {
        std::lock_guard lock(mutex);
        ended = true;
        changed.notify_all();
    });
    ASSERT_TRUE(input.start());
    {
        std::unique_lock lock(mutex);
        // 1600 samples are four buffers, enough to reach index 1000 below. The time limit turns a
        // missing end into a failure instead of a hang.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return ended && heard.size() >= 1600; }));
    }
    // The checks below read the samples without the lock, so the engine is stopped before them.
    input.stop();
    EXPECT_TRUE(input.hasPlayedToEnd());
    EXPECT_FLOAT_EQ(heard[0], 1.0f / 32767.0f);
    EXPECT_FLOAT_EQ(heard[999], 1000.0f / 32767.0f);
    EXPECT_EQ(heard[1000], 0.0f); // silence after the file
    EXPECT_FALSE(input.setVoiceProcessingEnabled(true));
    fs::remove(wav);
}

TEST(WavFileInputEngine, RefusesWhatIsNotARecording) {
    const fs::path path = fs::temp_directory_path() / ("quillotte-notwav-" + std::to_string(getpid()));
    // The unnamed stream closes at the end of this statement, so the text is on disk when open
    // reads it.
    std::ofstream(path) << "not a wav";
    EXPECT_FALSE(WavFileInputEngine::open(path));
    EXPECT_FALSE(WavFileInputEngine::open(path.string() + "-missing"));
    fs::remove(path);
}

} // namespace
} // namespace quillotte::platform
