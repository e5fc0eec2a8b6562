/*
 * Encodes five seconds of made-up sound to Ogg Opus at three sample rates, then opens the result
 * with the reader to get its length and works out the bit rate from the file size. The writer must
 * be closed before the file is measured or read.
 */
#include "Platform/Audio/SndfileAudioFileWriter.h"
#include "Platform/Audio/SndfileAudioFileReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace quillotte::platform {
namespace {

namespace fs = std::filesystem;

// Five seconds of a voice-like sound: a wavering tone with some breath.
std::vector<float> voiceLike(double rate) {
    std::vector<float> samples(static_cast<std::size_t>(rate * 5));
    unsigned noise = 1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise at
        // every run.
        noise = noise * 1103515245u + 12345u;
        const double t = double(i) / rate;
        // The tone stays within 0.3 and the noise within 0.025, so nothing clips.
        samples[i] = float(0.3 * std::sin(2 * M_PI * 380 * t) * std::sin(2 * M_PI * 5.3 * t) +
                           0.05 * (double(noise >> 16 & 0x7fff) / 32767.0 - 0.5));
    }
    return samples;
}

class SndfileAudioFileWriterTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("quillotte-writer-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

// A take is written at the encoder's high quality, not its default: libsndfile
// leaves mono Opus near 60 kbit/s, the high step gives well over twice that.
TEST_F(SndfileAudioFileWriterTest, WritesTakesAtTheHighQuality) {
    for (const double rate : {48000.0, 44100.0, 16000.0}) {
        SCOPED_TRACE(rate);
        const fs::path file = dir / "take.opus";
        auto writer = SndfileAudioFileWriter::createOggOpus(file, rate);
        ASSERT_TRUE(writer) << writer.error().description;
        const std::vector<float> samples = voiceLike(rate);
        // The last piece is shorter: at 48000 Hz, 240000 samples make 58 full pieces and one of
        // 2432.
        for (std::size_t at = 0; at < samples.size(); at += 4096)
            ASSERT_TRUE(
                (*writer)->write(std::span(samples).subspan(at, std::min<std::size_t>(4096, samples.size() - at))));
        ASSERT_TRUE((*writer)->close());

        auto reader = SndfileAudioFileReader::open(file);
        ASSERT_TRUE(reader) << reader.error().description;
        // Divides by the rate the reader reports, which need not be the rate the sound was written
        // at.
        const double seconds = double((*reader)->frames()) / (*reader)->sampleRate();
        EXPECT_NEAR(seconds, 5.0, 0.1);
        // For example, 125000 bytes over 5 seconds are 200 kbit/s, inside the range below.
        const double kbps = double(fs::file_size(file)) * 8 / seconds / 1000;
        EXPECT_GT(kbps, 150) << "written at " << kbps << " kbit/s";
        EXPECT_LT(kbps, 260);
    }
}

} // namespace
} // namespace quillotte::platform
