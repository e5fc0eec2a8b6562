// The Whisper engine on whisper.cpp itself, with a generated model: load,
// warm-up and a whole session through the capture's real conversion.
#include "DictationSpeech/Whisper/WhisperEngine.h"

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/Transcription/FileTranscription.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Whisper/WhisperCppFacility.h"
#include "Platform/tests/support/GeneratedWhisperModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace quillotte;
namespace fs = std::filesystem;

namespace {

// 16-bit PCM, interleaved.
void writeWav(const fs::path& file, int rate, int channels, double seconds) {
    // For 48000 Hz, two channels and 3.0 s this gives 144000 frames and 576000 bytes, at two bytes
    // a sample.
    const std::uint32_t frames = std::uint32_t(rate * seconds);
    const std::uint32_t bytes = frames * std::uint32_t(channels) * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the integer's bytes as they lie in memory. WAV fields are little-endian, so this is
    // right on a little-endian host.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first eight bytes: 4 for WAVE, 24 for the format chunk and
    // 8 for the data chunk's header make 36, so the samples begin at byte 44.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(std::uint16_t(channels));
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate * channels * 2));
    u16(std::uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A 330 Hz tone at about a quarter of full scale. The same value goes to each channel of a
        // frame.
        const auto v = std::int16_t(8000 * std::sin(2.0 * M_PI * 330.0 * double(i) / rate));
        for (int c = 0; c < channels; ++c) u16(std::uint16_t(v));
    }
}

// Members are destroyed in reverse order, so the strands go before the pool they run on. A test's
// engine is declared after its Runtime and so lets go of its folder before the destructor deletes
// it.
struct Runtime {
    SharedPool pool;
    DefaultPoolScope scope{pool};
    BlockingPool blocking{"whisper"};
    Strand engineActor{pool};
    Strand slotActor{pool};
    Strand previewActor{pool};
    SystemContinuousClock clock;
    std::shared_ptr<platform::InMemoryUserDefaults> defaults = std::make_shared<platform::InMemoryUserDefaults>();
    // The process id keeps test processes running side by side out of each other's folders.
    fs::path temp = fs::temp_directory_path() / ("quillotte-whisper-e2e-" + std::to_string(::getpid()));

    Runtime() { fs::create_directories(temp); }
    ~Runtime() { fs::remove_all(temp); }

    std::shared_ptr<WhisperEngine> engine(const fs::path& folder) {
        return WhisperEngine::make({engineActor, slotActor, previewActor, blocking, clock,
                                    platform::WhisperCppFacility::create({2, true}), defaults, {}},
                                   folder);
    }
};

// Takes its arguments by value, because the coroutine frame must own them across the suspensions.
// A failed prepare is turned into text, so both kinds of failure reach the test as one string.
Task<tl::expected<FileTranscription::Outcome, std::string>> dictate(std::shared_ptr<WhisperEngine> engine, fs::path wav) {
    auto prepared = co_await engine->prepare("en_US");
    if (!prepared) co_return tl::unexpected(std::string(caseName(prepared.error())));
    // Turned on so that the live preview path runs during the session too.
    co_await engine->setShowsWordsWhileSpeaking(true);
    auto outcome = co_await FileTranscription::run(engine, wav, WhisperEngine::preferredFormat());
    co_return outcome;
}

} // namespace

TEST(WhisperCppEngine, DictatesARecordingThroughTheCaptureConversion) {
    Runtime r;
    // The generated model carries the words and the 2.0 seconds checked below. The recording is a
    // bare tone, so the text cannot come from the sound.
    const fs::path folder = quillotte::testing::GeneratedWhisperModel::writeFolder(
        r.temp / "small.en", quillotte::testing::WhisperModelShape::small(), {{"quillotte", "types", "this"}, 2.0});
    const fs::path wav = r.temp / "speech.wav";
    writeWav(wav, 48000, 2, 3.0);
    platform::ScopedLogCapture logs;
    auto engine = r.engine(folder);
    auto outcome = blockingWait(r.pool, dictate(engine, wav));
    ASSERT_TRUE(outcome.has_value()) << outcome.error();
    EXPECT_EQ(outcome->result.text, "quillotte types this");
    // The two seconds are the model's, not the recording's three.
    EXPECT_EQ(outcome->result.speechDuration, seconds(2));
    ASSERT_TRUE(outcome->result.noSpeechProbability);
    EXPECT_LT(*outcome->result.noSpeechProbability, 0.5);
    const auto messages = logs->messages("WhisperEngine");
    const auto has = [&](std::string_view start) {
        return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) { return m.starts_with(start); });
    };
    EXPECT_TRUE(has("speech model phase=load stage=graphics variant=small.en"));
    EXPECT_TRUE(has("speech model phase=warm-up stage=graphics"));
    // The 48 kHz stereo recording comes out of the conversion slightly short of three seconds, so
    // the line starts with 2.9 and not 3.0.
    EXPECT_TRUE(has("decoded 2.9"));
}

TEST(WhisperCppEngine, WarnsOfALowRateRecordingAndRefusesATruncatedOne) {
    Runtime r;
    const fs::path folder = quillotte::testing::GeneratedWhisperModel::writeFolder(
        r.temp / "small.en", quillotte::testing::WhisperModelShape::small(), {{"quillotte", "types", "this"}, 2.0});
    auto engine = r.engine(folder);
    const fs::path narrow = r.temp / "phone.wav";
    writeWav(narrow, 8000, 1, 3.0);
    auto outcome = blockingWait(r.pool, dictate(engine, narrow));
    ASSERT_TRUE(outcome.has_value()) << outcome.error();
    EXPECT_EQ(outcome->result.text, "quillotte types this");
    ASSERT_EQ(outcome->warnings.size(), 1u);
    // A low rate is no reason to refuse: the text comes back and the warning travels beside it.
    EXPECT_NE(outcome->warnings[0].find("8000 Hz, below the 16000 Hz"), std::string::npos) << outcome->warnings[0];

    const fs::path whole = r.temp / "whole.wav";
    writeWav(whole, 16000, 1, 3.0);
    // The header promises 96000 bytes of samples (16000 × 3 × 2). Cutting at 44 leaves the header
    // alone, and cutting at 50000 leaves 49956 bytes, so one case has no audio and the other about
    // half.
    for (const std::uintmax_t keep : {std::uintmax_t(44), std::uintmax_t(50'000)}) {
        const fs::path cut = r.temp / ("cut-" + std::to_string(keep) + ".wav");
        fs::copy_file(whole, cut, fs::copy_options::overwrite_existing);
        fs::resize_file(cut, keep);
        // Goes to the transcription directly, as the engine is still prepared from the recording
        // above.
        auto failed = blockingWait(r.pool, FileTranscription::run(engine, cut, WhisperEngine::preferredFormat()));
        ASSERT_FALSE(failed.has_value()) << "gave \"" << failed->result.text << '"';
        EXPECT_NE(failed.error().find(cut.string() + ": the file is truncated"), std::string::npos) << failed.error();
    }
}

TEST(WhisperCppEngine, ADamagedModelFailsToPrepareAndSaysWhy) {
    Runtime r;
    const fs::path folder = r.temp / "broken";
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine looks.
    std::ofstream(folder / "ggml-model.bin") << "this is not a model";
    auto engine = r.engine(folder);
    // Availability does not look into the file's contents, so the damage first shows in prepare.
    EXPECT_EQ(blockingWait(r.pool, engine->availability()), SpeechEngineAvailability::available());
    auto prepared = blockingWait(r.pool, engine->prepare("en_US"));
    ASSERT_FALSE(prepared.has_value());
    EXPECT_TRUE(prepared.error().is<SpeechEngineError::Failed>());
    // The typed error says only that loading failed, and the readable reason is kept by the engine
    // and asked for separately.
    auto why = blockingWait(r.pool, engine->lastLoadFailure());
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("ggml-model.bin is not a ggml Whisper model (bad magic)"), std::string::npos) << *why;
}
