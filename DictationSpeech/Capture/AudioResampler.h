#pragma once

#include "Platform/Audio/AudioFormat.h"
#include "Platform/Audio/AudioPcmBuffer.h"
#include "Platform/Audio/SampleRateConverter.h"

#include <memory>
#include <optional>
#include <span>

namespace quillotte {

// Mono float samples at any rate into buffers of one fixed output format.
// One streaming converter is kept while the input rate stays the same, so a
// stream of chunks is converted as one continuous signal; a chunk at another
// rate replaces it. One owner at a time.
class AudioResampler {
public:
    explicit AudioResampler(platform::AudioFormat output) : outputFormat_(output) {}

    const platform::AudioFormat& outputFormat() const { return outputFormat_; }
    const std::optional<platform::AudioFormat>& inputFormat() const { return inputFormat_; }
    bool hasConverter() const { return bool(converter_); }

    // None for no samples or a failed conversion.
    std::optional<platform::AudioPcmBuffer> convert(std::span<const float> samples, double sampleRate);

    // The output capacity used for `count` samples at `sampleRate`.
    std::uint64_t outputCapacity(std::size_t count, double sampleRate) const;

private:
    std::unique_ptr<platform::SampleRateConverter> converter_;
    std::optional<platform::AudioFormat> inputFormat_;
    platform::AudioFormat outputFormat_;
};

} // namespace quillotte
