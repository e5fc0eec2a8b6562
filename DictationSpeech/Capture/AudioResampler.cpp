/*
 * Brings mono float samples to the output format, either directly when the rates match or through
 * a streaming rate converter that carries state from one chunk to the next. inputFormat_ remembers
 * which rate the converter was built for, and outputCapacity bounds each result.
 */
#include "DictationSpeech/Capture/AudioResampler.h"

#include "DictationSpeech/Capture/AudioFormatBridge.h"

#include <cmath>
#include <limits>
#include <vector>

namespace quillotte {

std::uint64_t AudioResampler::outputCapacity(std::size_t count, double sampleRate) const {
    // Rounds up and leaves 32 samples of headroom: 800 samples from 8000 Hz to 16000 Hz give 1600
    // + 32 = 1632.
    return std::uint64_t(std::ceil(double(count) * (outputFormat_.sampleRate / sampleRate))) + 32;
}

std::optional<platform::AudioPcmBuffer> AudioResampler::convert(std::span<const float> samples, double sampleRate) {
    if (sampleRate == outputFormat_.sampleRate) return AudioFormatBridge::makeBuffer(samples, outputFormat_);
    // Rebuilding only on a new rate keeps the converter's filter state, so consecutive chunks join
    // without a break.
    if (!inputFormat_ || inputFormat_->sampleRate != sampleRate) {
        auto input = AudioFormatBridge::monoFloatFormat(platform::AudioFormat::monoFloat(sampleRate));
        if (!input) return std::nullopt;
        inputFormat_ = input;
        converter_ = platform::SampleRateConverter::create(sampleRate, outputFormat_.sampleRate);
    }
    if (!converter_ || samples.empty()) return std::nullopt;
    const std::uint64_t capacity = outputCapacity(samples.size(), sampleRate);
    // The capacity is narrowed to 32 bits further down, so a larger one is turned away first.
    if (capacity > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    std::vector<float> out;
    out.reserve(capacity);
    if (!converter_->process(samples, out)) return std::nullopt;
    if (out.size() > capacity) out.resize(capacity);
    if (out.empty()) {
        // The converter is still filling its filter: an empty buffer of the
        // output format, which the caller drops.
        auto empty = platform::AudioPcmBuffer::make(outputFormat_, std::uint32_t(capacity));
        return empty;
    }
    auto buffer = AudioFormatBridge::makeBuffer(out, outputFormat_);
    return buffer;
}

} // namespace quillotte
