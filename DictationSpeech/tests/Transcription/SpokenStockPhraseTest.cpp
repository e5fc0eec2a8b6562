// A short word that the silence gate knows as a stock phrase, really heard
// by the system recogniser: spoken at a speaking level it is the speaker's
// and goes in; the same word faint, in a near-silent room, is dropped.
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Speech/SilenceGate.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"
#include "Platform/Audio/SndfileAudioFileReader.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

// What the silence gate is later asked about: the recogniser's result, paired with the loudest
// absolute sample of the audio it came from.
struct Heard {
    TranscriptResult result;
    float peak = 0;
};

// The recording through a fresh recogniser, in capture-sized chunks.
Heard hear(const std::vector<float>& samples, double sampleRate) {
    SharedPool pool;
    DefaultPoolScope scope(pool);
    BlockingPool blocking;
    Strand actor(pool);
    auto engine = SpeechTranscriberEngine::make({actor, blocking, platform::PocketsphinxRecognitionSystem::make()});
    Heard heard;
    // The absolute value lets a negative swing count as well: samples 0.1 and -0.4 give a peak of
    // 0.4. With no samples it stays 0.
    for (float s : samples) heard.peak = std::max(heard.peak, std::fabs(s));
    // EXPECT is used here, not ASSERT, because a fatal assertion returns no value and so cannot
    // stand in a function that returns Heard.
    EXPECT_TRUE(blockingWait(pool, engine->prepare("en_US")));
    // The loop below yields every chunk without waiting for the engine to read, so a buffer with a
    // limit could lose audio.
    auto audio = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    auto started = blockingWait(pool, engine->start(std::move(audio.stream)));
    EXPECT_TRUE(started);
    constexpr std::size_t block = 4800;
    for (std::size_t at = 0; at < samples.size(); at += block) {
        // The last chunk may be short: 10000 samples go in as 4800, 4800 and 400.
        const auto end = std::min(samples.size(), at + block);
        audio.continuation.yield(
            AudioChunk{std::vector<float>(samples.begin() + long(at), samples.begin() + long(end)), sampleRate, {}});
    }
    // The stream is closed before finish() is awaited, so that the engine can reach the end of the
    // audio instead of waiting for more.
    audio.continuation.finish();
    auto finished = blockingWait(pool, engine->finish());
    EXPECT_TRUE(finished);
    // After a failure, already recorded by the line above, the caller gets a default result beside
    // the measured peak.
    if (finished) heard.result = *finished;
    return heard;
}

TEST(SpokenStockPhrase, ASpokenYouGoesInAndAFaintOneIsDropped) {
    if (std::system("command -v espeak-ng > /dev/null") != 0) GTEST_SKIP() << "needs espeak-ng";
    platform::ScopedLogCapture logs;
    const fs::path wav = fs::path(::testing::TempDir()) / ("quillotte-you-" + std::to_string(getpid()) + ".wav");
    ASSERT_EQ(std::system(("espeak-ng -w '" + wav.string() + "' you").c_str()), 0);
    const auto spoken = platform::readAudioFile(wav);
    // The samples are in memory by now, so the file is removed before the assertions, which could
    // leave the test early.
    fs::remove(wav);
    ASSERT_TRUE(spoken);
    // hear() passes the samples on as a single channel, so interleaved stereo would be misread.
    ASSERT_EQ(spoken->channels, 1);

    struct Row {
        const char* name;
        // Multiplies each sample before recognition, so the peak scales with it: at 0.02, a peak
        // of 0.5 becomes 0.01.
        float gain;
        SilenceGate::Decision expected;
    };
    // clang-format off
    const Row rows[] = {
        {"speakingLevel", 1.0f,  SilenceGate::Decision::insert},
        {"nearSilence",   0.02f, SilenceGate::Decision::stockPhrase},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<float> samples = spoken->samples;
        for (float& s : samples) s *= row.gain;
        const Heard heard = hear(samples, double(spoken->sampleRate));
        // Both levels must first be heard as the same word; otherwise a differing decision could
        // come from the text and not from the loudness.
        ASSERT_EQ(heard.result.text, "you");
        // With no probability from the recogniser, the text and the peak are all that the gate has
        // to decide on.
        EXPECT_EQ(heard.result.noSpeechProbability, std::nullopt);
        EXPECT_EQ(SilenceGate::decide(heard.result.text, heard.peak, heard.result.noSpeechProbability), row.expected)
            << "peak " << heard.peak;
    }
}

} // namespace
} // namespace quillotte
