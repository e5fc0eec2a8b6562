/*
 * Transcribes an audio file in two phases: it reads and converts the whole file into chunks held
 * in memory, then queues them all for the engine and times it up to the final result. Failures to
 * open, read, convert or transcribe come back as text.
 */
#include "DictationSpeech/Transcription/FileTranscription.h"

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationSpeech/Capture/AudioFormatBridge.h"
#include "DictationSpeech/Capture/ConverterBox.h"

#include "Platform/Audio/SndfileAudioFileReader.h"

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace quillotte {

double FileTranscription::Outcome::realTimeFactor() const {
    const double audio = toSeconds(audioDuration);
    // Below 1 is faster than real time: 3 s of work on 60 s of audio gives 0.05. Empty audio gives
    // 0 instead of a division by zero.
    return audio > 0 ? toSeconds(processingTime) / audio : 0;
}

Task<tl::expected<FileTranscription::Outcome, std::string>> FileTranscription::run(
    std::shared_ptr<ConfigurableSpeechEngine> engine, std::filesystem::path file, platform::AudioFormat target) {
    auto reader = platform::SndfileAudioFileReader::open(file);
    if (!reader) co_return tl::unexpected(reader.error().description);
    const std::uint32_t rate = (*reader)->sampleRate();
    const std::uint32_t channels = (*reader)->channels();
    const platform::AudioFormat hardware{platform::AudioFormat::CommonFormat::float32, double(rate), channels, true};
    auto box = ConverterBox::make(hardware, target);
    if (!box) co_return tl::unexpected("no conversion from " + AudioFormatBridge::describe(hardware));
    Outcome outcome;
    // A low rate only adds a warning; the run goes on.
    if (double(rate) < target.sampleRate)
        outcome.warnings.push_back(file.string() + " is recorded at " + std::to_string(rate) + " Hz, below the " +
                                   std::to_string(std::lround(target.sampleRate)) +
                                   " Hz the recogniser needs; expect words to be missed");
    // Converted up front, so the engine's pace alone sets the time.
    std::vector<AudioChunk> chunks;
    // Room for 4800 frames of every channel, so 9600 floats for stereo.
    std::vector<float> block(std::size_t(4800) * channels);
    std::int64_t framesRead = 0;
    while (true) {
        auto got = (*reader)->read(block);
        if (!got) co_return tl::unexpected(got.error().description);
        const std::size_t frames = *got;
        if (frames == 0) break;
        // Counted in the file's own frames before conversion, so the duration does not depend on
        // the target rate or on blocks that give no samples.
        framesRead += std::int64_t(frames);
        auto buffer = platform::AudioPcmBuffer::make(hardware, std::uint32_t(frames));
        buffer->setFrameLength(std::uint32_t(frames));
        // Copies only what this read delivered. A last stereo block of 1000 frames takes 2000
        // floats and leaves behind the older samples after them.
        std::copy(block.begin(), block.begin() + std::ptrdiff_t(frames * channels), buffer->floatChannel(0));
        auto converted = box->convert(*buffer);
        if (!converted) continue;
        std::vector<float> samples = AudioFormatBridge::monoSamples(*converted);
        if (samples.empty()) continue;
        chunks.push_back(AudioChunk{std::move(samples), converted->format().sampleRate, MonotonicTime{}});
    }
    const auto began = std::chrono::steady_clock::now();
    // Unbounded, because every chunk is queued before the engine starts to read.
    auto audio = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    for (auto& c : chunks) audio.continuation.yield(std::move(c));
    audio.continuation.finish();
    // The segments are not read here; the outcome's text comes from finish.
    auto segments = co_await engine->start(std::move(audio.stream));
    if (!segments) co_return tl::unexpected("the engine did not start: " + std::string(caseName(segments.error())));
    auto result = co_await engine->finish();
    if (!result) co_return tl::unexpected("the engine failed: " + std::string(caseName(result.error())));
    const auto elapsed = std::chrono::steady_clock::now() - began;
    outcome.result = *result;
    // 480000 frames at 48000 Hz give 10 s.
    outcome.audioDuration = secondsDouble(double(framesRead) / double(rate));
    outcome.processingTime = nanoseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    co_return outcome;
}

} // namespace quillotte
