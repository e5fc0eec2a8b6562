#pragma once

#include "Platform/Audio/AudioFormat.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillotte::platform {

// A block of PCM audio in one AudioFormat, with room for `frameCapacity`
// frames of which the first `frameLength` hold audio. Channel data is
// reached through the typed accessors: for a deinterleaved format channel c
// starts at c * frameCapacity with a stride of 1; for an interleaved one at
// c with a stride of the channel count. A value type; copying copies the
// samples.
class AudioPcmBuffer {
public:
    // None for a format without a rate, for no channels or for the `other`
    // sample type.
    static std::optional<AudioPcmBuffer> make(const AudioFormat& format, std::uint32_t frameCapacity);

    const AudioFormat& format() const { return format_; }
    std::uint32_t frameCapacity() const { return frameCapacity_; }
    std::uint32_t frameLength() const { return frameLength_; }
    // Clamped to the capacity.
    void setFrameLength(std::uint32_t frames) { frameLength_ = frames < frameCapacity_ ? frames : frameCapacity_; }
    std::uint32_t stride() const { return format_.interleaved ? format_.channelCount : 1; }

    // Null unless the buffer holds that sample type.
    float* floatChannel(std::uint32_t channel);
    const float* floatChannel(std::uint32_t channel) const;
    std::int16_t* int16Channel(std::uint32_t channel);
    const std::int16_t* int16Channel(std::uint32_t channel) const;
    std::int32_t* int32Channel(std::uint32_t channel);
    const std::int32_t* int32Channel(std::uint32_t channel) const;
    double* float64Channel(std::uint32_t channel);
    const double* float64Channel(std::uint32_t channel) const;

private:
    AudioPcmBuffer(const AudioFormat& format, std::uint32_t capacity);
    std::size_t offset(std::uint32_t channel) const;

    AudioFormat format_;
    std::uint32_t frameCapacity_ = 0;
    std::uint32_t frameLength_ = 0;
    std::vector<float> float32_;
    std::vector<double> float64_;
    std::vector<std::int16_t> int16_;
    std::vector<std::int32_t> int32_;
};

} // namespace quillotte::platform
