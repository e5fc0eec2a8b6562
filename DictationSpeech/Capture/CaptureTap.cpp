/*
 * Connects an input engine's tap to the sink: each hardware buffer is converted, reduced to mono
 * samples and passed on with its source. A buffer that yields no samples is dropped without a call
 * to the sink, and a failed installation goes back to the caller.
 */
#include "DictationSpeech/Capture/CaptureTap.h"

#include "DictationSpeech/Capture/AudioFormatBridge.h"

namespace quillotte::CaptureTap {

tl::expected<void, platform::AudioInputFailure> installCaptureTap(platform::AudioInputEngine& input,
                                                                  const platform::AudioFormat& format,
                                                                  std::shared_ptr<ConverterBox> converter,
                                                                  CaptureSink& sink, UptimeClock& uptime,
                                                                  CaptureSink::Source source) {
    CaptureSink* target = &sink;
    UptimeClock* clock = &uptime;
    // The handler shares ownership of the converter but holds plain pointers to the sink and the
    // clock, so the clock too must outlive the tap.
    return input.installTap(
        bufferSize, format,
        [converter, target, clock, source](const platform::AudioPcmBuffer& buffer,
                                           std::optional<MonotonicTime> hostTime) {
            auto converted = converter->convert(buffer);
            if (!converted) return;
            std::vector<float> samples = AudioFormatBridge::monoSamples(*converted);
            if (samples.empty()) return;
            // The samples are already converted, so their rate is the converted buffer's, not that
            // of the hardware format.
            const double rate = converted->format().sampleRate;
            target->accept(std::move(samples), rate, clock->now(), hostTime, source);
        });
}

std::string_view voiceProcessingSummary(bool enabled) {
    // Both are string literals, so the returned view stays valid.
    return enabled ? "voice processing on, other audio ducking min, advanced ducking true"
                   : "voice processing off, nothing of ours ducks other audio";
}

} // namespace quillotte::CaptureTap
