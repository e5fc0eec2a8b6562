/*
 * Creates zero-filled PCM blocks and hands out typed pointers into them. One vector, picked by the
 * sample type, holds the samples of all channels, and offset() finds a channel's first sample in
 * it. An accessor asked for another sample type or for a channel out of range returns null.
 */
#include "Platform/Audio/AudioPcmBuffer.h"

namespace quillotte::platform {

// A capacity of 0 is accepted and gives a buffer without samples.
std::optional<AudioPcmBuffer> AudioPcmBuffer::make(const AudioFormat& format, std::uint32_t frameCapacity) {
    if (!format.isUsable() || format.commonFormat == AudioFormat::CommonFormat::other) return std::nullopt;
    return AudioPcmBuffer(format, frameCapacity);
}

AudioPcmBuffer::AudioPcmBuffer(const AudioFormat& format, std::uint32_t capacity)
    : format_(format), frameCapacity_(capacity) {
    // Widening before the multiplication keeps the product out of 32-bit arithmetic where size_t
    // is wider. 480 frames of 2 channels give 960 samples.
    const std::size_t total = std::size_t(capacity) * format.channelCount;
    switch (format.commonFormat) {
    case AudioFormat::CommonFormat::float32: float32_.assign(total, 0.0f); break;
    case AudioFormat::CommonFormat::float64: float64_.assign(total, 0.0); break;
    case AudioFormat::CommonFormat::int16: int16_.assign(total, 0); break;
    case AudioFormat::CommonFormat::int32: int32_.assign(total, 0); break;
    case AudioFormat::CommonFormat::other: break;
    }
}

std::size_t AudioPcmBuffer::offset(std::uint32_t channel) const {
    // With a capacity of 480, channel 1 starts at sample 480 when deinterleaved and at sample 1
    // when interleaved. The capacity counts here, not the frame length, so setFrameLength() does
    // not move a channel.
    return format_.interleaved ? channel : std::size_t(channel) * frameCapacity_;
}

// The const overload casts to reuse the checks of the other one, whose body changes nothing.
#define QUILLOTTE_CHANNEL_ACCESSOR(Type, name, member, kind)                                        \
    Type* AudioPcmBuffer::name(std::uint32_t channel) {                                              \
        if (format_.commonFormat != AudioFormat::CommonFormat::kind || channel >= format_.channelCount) \
            return nullptr;                                                                          \
        return member.data() + offset(channel);                                                      \
    }                                                                                                \
    const Type* AudioPcmBuffer::name(std::uint32_t channel) const {                                  \
        return const_cast<AudioPcmBuffer*>(this)->name(channel);                                     \
    }

QUILLOTTE_CHANNEL_ACCESSOR(float, floatChannel, float32_, float32)
QUILLOTTE_CHANNEL_ACCESSOR(double, float64Channel, float64_, float64)
QUILLOTTE_CHANNEL_ACCESSOR(std::int16_t, int16Channel, int16_, int16)
QUILLOTTE_CHANNEL_ACCESSOR(std::int32_t, int32Channel, int32_, int32)

#undef QUILLOTTE_CHANNEL_ACCESSOR

} // namespace quillotte::platform
