// Speech with a pause in it goes through the recogniser as two utterances;
// their words must come out apart.
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"
#include "DictationSpeech/Transcription/FileTranscription.h"
#include "Platform/Audio/SndfileAudioFileReader.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

const fs::path librivox = "/usr/share/pocketsphinx/test/data/librivox";

// Low byte first, as RIFF requires, whatever the byte order of the host: 0x1234 goes out as 34,
// then 12.
void put16(std::ofstream& out, std::uint16_t v) { out.put(char(v & 0xFF)).put(char(v >> 8)); }
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

// Two recordings with `pause` seconds of silence between them, as one 16-bit WAV.
bool writePausedRecording(const fs::path& first, const fs::path& second, double pause, const fs::path& out) {
    const auto a = platform::readAudioFile(first);
    const auto b = platform::readAudioFile(second);
    // The samples are joined as they are, with no resampling or mixing down, so both files must be
    // mono and share one rate.
    if (!a || !b || a->channels != 1 || b->channels != 1 || a->sampleRate != b->sampleRate) return false;
    std::vector<float> samples = a->samples;
    // At 16000 samples a second, a pause of 1.5 seconds would add 24000 zeros.
    samples.insert(samples.end(), std::size_t(pause * a->sampleRate), 0.0f);
    samples.insert(samples.end(), b->samples.begin(), b->samples.end());
    std::ofstream file(out, std::ios::binary);
    const auto bytes = std::uint32_t(samples.size() * 2);
    file << "RIFF";
    // The RIFF size leaves out its own first eight bytes: 4 for WAVE, 24 for the whole fmt chunk
    // and 8 for the data header make 36, and the samples come on top.
    put32(file, 36 + bytes);
    file << "WAVEfmt ";
    put32(file, 16);
    put16(file, 1);
    put16(file, 1);
    put32(file, a->sampleRate);
    // Bytes per second: one channel at two bytes a sample. The block size of 2 below follows from
    // the same layout and must change with it.
    put32(file, a->sampleRate * 2);
    put16(file, 2);
    put16(file, 16);
    file << "data";
    put32(file, bytes);
    // Clamping comes before scaling, since a sample above 1.0 would not fit in 16 bits and would
    // wrap to the other sign. Full scale maps to 32767 and -32767; the step through int16_t keeps
    // negative values in two's complement, so -1 is stored as 0xFFFF.
    for (float s : samples) put16(file, std::uint16_t(std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    // A file that could not be opened, or a write that failed, leaves the stream in a failed state
    // and so gives false.
    return bool(file);
}

TEST(PausedSpeech, TheWordsOnBothSidesOfAPauseStayApartInBothEngines) {
    const fs::path first = librivox / "sense_and_sensibility_01_austen_64kb-0880.wav";
    const fs::path second = librivox / "sense_and_sensibility_01_austen_64kb-0930.wav";
    if (!fs::exists(first) || !fs::exists(second)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    platform::ScopedLogCapture logs;
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's recording.
    const fs::path wav = fs::path(::testing::TempDir()) / ("quillotte-paused-" + std::to_string(getpid()) + ".wav");
    ASSERT_TRUE(writePausedRecording(first, second, 1.5, wav));
    SharedPool pool;
    // Declared after the pool, so it is destroyed before the pool it refers to.
    DefaultPoolScope scope(pool);
    BlockingPool blocking;
    Strand actor(pool);
    auto system = platform::PocketsphinxRecognitionSystem::make();
    // Both engines share one strand, one blocking pool and one recognition system; the loop below
    // takes them in turn, finishing one transcription before the next begins.
    const std::shared_ptr<AppleTranscriberEngine> engines[] = {
        SpeechTranscriberEngine::make({actor, blocking, system}),
        DictationTranscriberEngine::make({actor, blocking, system}),
    };
    for (const auto& engine : engines) {
        SCOPED_TRACE(engine->identifier());
        ASSERT_TRUE(blockingWait(pool, engine->prepare("en_US")));
        const auto format = blockingWait(pool, engine->preferredFormat());
        const auto outcome = blockingWait(pool, FileTranscription::run(engine, wav, *format));
        ASSERT_TRUE(outcome) << outcome.error();
        const std::string& text = outcome->result.text;
        // "...young man" then "he might even have been made...".
        EXPECT_NE(text.find("man he might"), std::string::npos) << text;
        // The search above wants exactly one space at the join; this one rejects the glued form,
        // and the next rejects a doubled space anywhere in the text.
        EXPECT_EQ(text.find("manhe"), std::string::npos) << text;
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
    }
    fs::remove(wav);
}

} // namespace
} // namespace quillotte
