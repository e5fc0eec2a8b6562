#include "DictationSpeech/Transcription/FileTranscription.h"

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationSpeech/Capture/AudioFormatBridge.h"
#include "DictationSpeech/Capture/ConverterBox.h"

#include <sndfile.h>

#include <chrono>
#include <vector>

namespace quillotte {

double FileTranscription::Outcome::realTimeFactor() const {
    const double audio = toSeconds(audioDuration);
    return audio > 0 ? toSeconds(processingTime) / audio : 0;
}

Task<tl::expected<FileTranscription::Outcome, std::string>> FileTranscription::run(
    std::shared_ptr<ConfigurableSpeechEngine> engine, std::filesystem::path file, platform::AudioFormat target) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) co_return tl::unexpected("could not read " + file.string() + ": " + sf_strerror(nullptr));
    const platform::AudioFormat hardware{platform::AudioFormat::CommonFormat::float32, double(info.samplerate),
                                         std::uint32_t(info.channels), true};
    auto box = ConverterBox::make(hardware, target);
    if (!box) {
        sf_close(sf);
        co_return tl::unexpected("no conversion from " + AudioFormatBridge::describe(hardware));
    }
    // Converted up front, so the engine's pace alone sets the time.
    std::vector<AudioChunk> chunks;
    std::vector<float> block(std::size_t(4800) * std::size_t(info.channels));
    while (true) {
        const sf_count_t frames = sf_readf_float(sf, block.data(), 4800);
        if (frames <= 0) break;
        auto buffer = platform::AudioPcmBuffer::make(hardware, std::uint32_t(frames));
        buffer->setFrameLength(std::uint32_t(frames));
        std::copy(block.begin(), block.begin() + frames * info.channels, buffer->floatChannel(0));
        auto converted = box->convert(*buffer);
        if (!converted) continue;
        std::vector<float> samples = AudioFormatBridge::monoSamples(*converted);
        if (samples.empty()) continue;
        chunks.push_back(AudioChunk{std::move(samples), converted->format().sampleRate, MonotonicTime{}});
    }
    sf_close(sf);
    const auto began = std::chrono::steady_clock::now();
    auto audio = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    for (auto& c : chunks) audio.continuation.yield(std::move(c));
    audio.continuation.finish();
    auto segments = co_await engine->start(std::move(audio.stream));
    if (!segments) co_return tl::unexpected("the engine did not start: " + std::string(caseName(segments.error())));
    auto result = co_await engine->finish();
    if (!result) co_return tl::unexpected("the engine failed: " + std::string(caseName(result.error())));
    const auto elapsed = std::chrono::steady_clock::now() - began;
    Outcome outcome;
    outcome.result = *result;
    outcome.audioDuration = secondsDouble(double(info.frames) / double(info.samplerate));
    outcome.processingTime = nanoseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    co_return outcome;
}

} // namespace quillotte
