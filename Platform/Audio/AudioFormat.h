#pragma once

#include <cstdint>

namespace quillotte::platform {

// The layout of PCM audio: sample type, rate, channels and whether the
// channels are interleaved. Stands in for the platform's audio format object.
struct AudioFormat {
    enum class CommonFormat { other, float32, float64, int16, int32 };

    CommonFormat commonFormat = CommonFormat::float32;
    double sampleRate = 0;
    std::uint32_t channelCount = 0;
    bool interleaved = false;

    // 32-bit float, deinterleaved: the format speech code works in.
    static AudioFormat standard(double rate, std::uint32_t channels) {
        return {CommonFormat::float32, rate, channels, false};
    }
    static AudioFormat monoFloat(double rate) { return standard(rate, 1); }

    bool isUsable() const { return sampleRate > 0 && channelCount > 0; }

    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

} // namespace quillotte::platform
