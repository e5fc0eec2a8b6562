/*
 * Writes small WAV files into a folder of its own and reads them back, whole through readAudioFile
 * and in blocks through SndfileAudioFileReader. Since wavBytes gives sample i the value i times 7,
 * the expected sound can be computed instead of stored. The bad files are mostly cuts of one good
 * file, and their errors must name the path.
 */
#include "Platform/Audio/SndfileAudioFileReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace quillotte::platform {
namespace {

namespace fs = std::filesystem;

// A 16-bit mono WAV of `frames` frames, its bytes cut to `keep` when given.
std::string wavBytes(std::uint32_t rate, std::uint32_t frames) {
    std::string out;
    // Copies the number as it lies in memory, which is the order WAV wants on a little-endian
    // machine.
    auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // Counts the bytes after this field: 36 of header and two a frame, so 10000 frames give 20036.
    u32(36 + frames * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(frames * 2);
    // The cast wraps at 16 bits: frame 4681 is 32767, the loudest value, and frame 4682 is 32774,
    // read back as -32762. A file of 10000 frames so covers both signs.
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(i * 7));
    return out;
}

class SndfileAudioFileReaderTest : public ::testing::Test {
protected:
    // The process number keeps test programs running side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("quillotte-reader-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
};

TEST_F(SndfileAudioFileReaderTest, ReadsAWholeWavFile) {
    const auto file = write("full.wav", wavBytes(16000, 10000));
    auto sound = readAudioFile(file);
    ASSERT_TRUE(sound) << sound.error().description;
    EXPECT_EQ(sound->sampleRate, 16000u);
    EXPECT_EQ(sound->channels, 1u);
    ASSERT_EQ(sound->frames(), 10000);
    // Sample 3 is 3 times 7; the divisor is 32767, not 32768.
    EXPECT_FLOAT_EQ(sound->samples[3], 21.0f / 32767.0f);
    // 16-bit samples come back on the converters' scale, so writing them to
    // 16 bits again gives every value back, the loudest ones included.
    for (std::uint32_t i = 0; i < 10000; ++i)
        ASSERT_EQ(std::lround(double(sound->samples[i]) * 32767.0), static_cast<std::int16_t>(i * 7)) << "sample " << i;
}

TEST_F(SndfileAudioFileReaderTest, RefusesBadFilesNamingTheFileAndTheReason) {
    const std::string whole = wavBytes(16000, 32000);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The header takes 44 bytes and the sound 64000, so 32044 bytes keep exactly half of it while
    // the header still announces all.
    const Case cases[] = {
        {"header-alone.wav", whole.substr(0, 44), "truncated"},
        {"first-100-bytes.wav", whole.substr(0, 100), "truncated"},
        {"cut-to-half.wav", whole.substr(0, 32044), "truncated"},
        {"not-audio.wav", std::string(400, 'x'), "not recognised"},
        {"empty.wav", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = write(c.name, c.bytes);
        auto sound = readAudioFile(file);
        ASSERT_FALSE(sound) << "read " << sound->frames() << " frames";
        EXPECT_NE(sound.error().description.find(file.string()), std::string::npos) << sound.error().description;
        EXPECT_NE(sound.error().description.find(c.reason), std::string::npos) << sound.error().description;
    }
    // A path with nothing there and a path that is a folder must both fail with the path in the
    // text.
    for (const fs::path& file : {dir / "missing.wav", dir}) {
        auto sound = readAudioFile(file);
        ASSERT_FALSE(sound);
        EXPECT_NE(sound.error().description.find(file.string()), std::string::npos) << sound.error().description;
    }
}

TEST_F(SndfileAudioFileReaderTest, ReadsInBlocksAndTellsTheEnd) {
    auto reader = SndfileAudioFileReader::open(write("blocks.wav", wavBytes(8000, 1000)));
    ASSERT_TRUE(reader) << reader.error().description;
    EXPECT_EQ((*reader)->sampleRate(), 8000u);
    EXPECT_EQ((*reader)->frames(), 1000);
    std::vector<float> block(400);
    std::size_t total = 0;
    while (true) {
        auto got = (*reader)->read(block);
        ASSERT_TRUE(got);
        // Zero frames mean the end, not an error; 1000 frames do not fill three blocks of 400, so
        // a short block must be counted by what was got.
        if (*got == 0) break;
        total += *got;
    }
    EXPECT_EQ(total, 1000u);
}

} // namespace
} // namespace quillotte::platform
