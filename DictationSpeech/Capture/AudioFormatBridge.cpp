/*
 * Moves audio between float samples and PCM buffers of several layouts, and checks that a
 * converter lets sound through. Writing goes from makeBuffer to the fill templates, reading from
 * channelSamples and monoSamples to single and average; a pointer to the buffer's channel accessor
 * selects the sample type. Float32, int16 and int32 are supported, and other formats give an empty
 * result or false. fold mixes into a buffer the caller supplies, and conversionCarriesSound chains
 * writing, converting and reading to test the whole path. Nothing here keeps state between calls,
 * though the converter passed in does.
 */
#include "DictationSpeech/Capture/AudioFormatBridge.h"

#include "DictationSpeech/Capture/ConverterBox.h"
#include "DictationSpeech/Capture/LevelSmoother.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillotte::AudioFormatBridge {

using platform::AudioFormat;
using platform::AudioPcmBuffer;
using CF = AudioFormat::CommonFormat;

// Gives text such as "48000 Hz, 2 ch, float32, interleaved". The rate is rounded to whole hertz.
// The engine uses this text in its cache key as well as in logs, so leaving out a property would
// make different formats share a cached result.
std::string describe(const AudioFormat& format) {
    const char* common = "unknown";
    switch (format.commonFormat) {
    case CF::other: common = "other"; break;
    case CF::float32: common = "float32"; break;
    case CF::float64: common = "float64"; break;
    case CF::int16: common = "int16"; break;
    case CF::int32: common = "int32"; break;
    }
    return fmt::format("{:.0f} Hz, {} ch, {}, {}", format.sampleRate, format.channelCount, common,
                       format.interleaved ? "interleaved" : "deinterleaved");
}

namespace {

// Scales a float sample to an integer one. For int16, 0.5 becomes 16383.5 and rounds to 16384,
// while 1.2 becomes 39320.4 and is clamped to 32767. An input of -1.0 gives -32767, which the
// readers' factor of 1/32767 turns back into about -1.0.
template <class Int>
Int toInteger(float sample, double scale) {
    // NaN would pass through the clamp and make the cast undefined. Infinities also become silence
    // here instead of full scale.
    if (!std::isfinite(sample)) return 0;
    double v = std::round(double(sample) * scale); // halves away from zero
    // Clamping has to come before the cast, because converting an out-of-range double to an
    // integer is undefined.
    v = std::clamp(v, double(std::numeric_limits<Int>::min()), double(std::numeric_limits<Int>::max()));
    return Int(v);
}

// Writes one channel. The stride is the distance between neighbouring frames of that channel: with
// a stride of 2, three samples land at indexes 0, 2 and 4.
template <class T, class Convert>
void fillChannel(AudioPcmBuffer& buffer, T* (AudioPcmBuffer::*channel)(std::uint32_t), std::uint32_t c,
                 std::span<const float> samples, Convert convert) {
    const std::size_t stride = buffer.stride();
    T* out = (buffer.*channel)(c);
    for (std::size_t i = 0; i < samples.size(); ++i) out[i * stride] = convert(samples[i]);
}

template <class T>
std::vector<float> single(const AudioPcmBuffer& buffer, const T* (AudioPcmBuffer::*channel)(std::uint32_t) const,
                          std::uint32_t c, float scale) {
    const T* in = (buffer.*channel)(c);
    // A buffer without data of this type yields an empty vector, which callers can tell apart from
    // silence by its size.
    if (!in) return {};
    const std::size_t stride = buffer.stride();
    std::vector<float> out(buffer.frameLength());
    for (std::uint32_t i = 0; i < buffer.frameLength(); ++i) out[i] = float(in[i * stride]) * scale;
    return out;
}

// Copies the same mono samples into each channel. A channel count of zero is treated as one.
template <class T, class Convert>
void fill(AudioPcmBuffer& buffer, T* (AudioPcmBuffer::*channel)(std::uint32_t), std::span<const float> samples,
          Convert convert) {
    const std::uint32_t channels = std::max<std::uint32_t>(buffer.format().channelCount, 1);
    const std::size_t stride = buffer.stride();
    for (std::uint32_t c = 0; c < channels; ++c) {
        T* out = (buffer.*channel)(c);
        for (std::size_t i = 0; i < samples.size(); ++i) out[i * stride] = convert(samples[i]);
    }
}

template <class T>
std::vector<float> average(const AudioPcmBuffer& buffer, const T* (AudioPcmBuffer::*channel)(std::uint32_t) const,
                           float scale) {
    const std::uint32_t frames = buffer.frameLength();
    const std::uint32_t n = std::max<std::uint32_t>(buffer.format().channelCount, 1);
    const std::size_t stride = buffer.stride();
    std::vector<float> out(frames, 0.0f);
    for (std::uint32_t c = 0; c < n; ++c) {
        const T* in = (buffer.*channel)(c);
        // One absent channel discards the whole mix, so no partial average is returned.
        if (!in) return {};
        for (std::uint32_t i = 0; i < frames; ++i) out[i] += float(in[i * stride]) * scale;
    }
    if (n > 1)
        for (float& v : out) v /= float(n);
    return out;
}

} // namespace

// Makes a buffer from mono samples. Empty input, more frames than 32 bits can count, an
// unsupported sample type and a failed allocation all give nullopt.
std::optional<AudioPcmBuffer> makeBuffer(std::span<const float> samples, const AudioFormat& format) {
    if (samples.empty() || samples.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    if (format.commonFormat != CF::float32 && format.commonFormat != CF::int16 && format.commonFormat != CF::int32)
        return std::nullopt;
    auto buffer = AudioPcmBuffer::make(format, std::uint32_t(samples.size()));
    if (!buffer) return std::nullopt;
    // make receives the capacity; the number of valid frames is set separately, and the readers
    // below go by that number.
    buffer->setFrameLength(std::uint32_t(samples.size()));
    switch (format.commonFormat) {
    case CF::float32: fill(*buffer, &AudioPcmBuffer::floatChannel, samples, [](float s) { return s; }); break;
    case CF::int16:
        fill(*buffer, &AudioPcmBuffer::int16Channel, samples, [](float s) { return toInteger<std::int16_t>(s, 32767.0); });
        break;
    case CF::int32:
        fill(*buffer, &AudioPcmBuffer::int32Channel, samples,
             [](float s) { return toInteger<std::int32_t>(s, 2147483647.0); });
        break;
    default: return std::nullopt;
    }
    return buffer;
}

// The variant with separate content per channel. The outer size must equal the format's channel
// count, so mono input is not spread over several channels as in the overload above.
std::optional<AudioPcmBuffer> makeBuffer(const std::vector<std::vector<float>>& channels, const AudioFormat& format) {
    if (channels.empty() || channels.size() != format.channelCount) return std::nullopt;
    const std::size_t frames = channels.front().size();
    if (frames == 0 || frames > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    // All channels share one frame count taken from the first. A longer one would be written past
    // the capacity, and a shorter one would leave frames unset.
    for (const auto& c : channels)
        if (c.size() != frames) return std::nullopt;
    if (format.commonFormat != CF::float32 && format.commonFormat != CF::int16 && format.commonFormat != CF::int32)
        return std::nullopt;
    auto buffer = AudioPcmBuffer::make(format, std::uint32_t(frames));
    if (!buffer) return std::nullopt;
    buffer->setFrameLength(std::uint32_t(frames));
    for (std::uint32_t c = 0; c < format.channelCount; ++c) {
        switch (format.commonFormat) {
        case CF::float32:
            fillChannel(*buffer, &AudioPcmBuffer::floatChannel, c, channels[c], [](float s) { return s; });
            break;
        case CF::int16:
            fillChannel(*buffer, &AudioPcmBuffer::int16Channel, c, channels[c],
                        [](float s) { return toInteger<std::int16_t>(s, 32767.0); });
            break;
        // Int32 is the one type left here, since the check before the allocation turned the others
        // away.
        default:
            fillChannel(*buffer, &AudioPcmBuffer::int32Channel, c, channels[c],
                        [](float s) { return toInteger<std::int32_t>(s, 2147483647.0); });
            break;
        }
    }
    return buffer;
}

// Reads one channel as floats, undoing the integer scaling. An empty result covers an empty
// buffer, a channel index out of range and an unsupported sample type alike.
std::vector<float> channelSamples(const AudioPcmBuffer& buffer, std::uint32_t channel) {
    if (buffer.frameLength() == 0 || channel >= buffer.format().channelCount) return {};
    switch (buffer.format().commonFormat) {
    case CF::float32:
        return single(buffer, &AudioPcmBuffer::floatChannel, channel, 1.0f);
    case CF::int16:
        return single(buffer, &AudioPcmBuffer::int16Channel, channel, 1.0f / 32767.0f);
    case CF::int32:
        return single(buffer, &AudioPcmBuffer::int32Channel, channel, 1.0f / 2147483647.0f);
    default:
        return {};
    }
}

std::vector<float> monoSamples(const AudioPcmBuffer& buffer) {
    if (buffer.frameLength() == 0) return {};
    switch (buffer.format().commonFormat) {
    case CF::float32: return average(buffer, &AudioPcmBuffer::floatChannel, 1.0f);
    case CF::int16: return average(buffer, &AudioPcmBuffer::int16Channel, 1.0f / 32767.0f);
    case CF::int32: return average(buffer, &AudioPcmBuffer::int32Channel, 1.0f / 2147483647.0f);
    default: return {};
    }
}

// Mixes to mono float in the caller's buffer. Float32 input is processed without allocating;
// integer input goes through a temporary vector. Each false return comes before the destination is
// written, so its samples and frame length are then unchanged.
bool fold(const AudioPcmBuffer& source, AudioPcmBuffer& destination) {
    const std::uint32_t frames = source.frameLength();
    if (frames == 0) return false;
    const AudioFormat& d = destination.format();
    // The destination must already be mono float32 with room for all source frames; it is not
    // resized.
    if (d.channelCount != 1 || d.commonFormat != CF::float32 || destination.frameCapacity() < frames ||
        !destination.floatChannel(0))
        return false;
    float* out = destination.floatChannel(0);
    if (source.format().commonFormat == CF::float32) {
        const std::uint32_t n = source.format().channelCount;
        const std::size_t stride = source.stride();
        if (n <= 1) {
            const float* in = source.floatChannel(0);
            // Equal pointers mean the source already lies in the destination, so there is nothing
            // to copy.
            if (in != out)
                for (std::uint32_t i = 0; i < frames; ++i) out[i] = in[i * stride];
        } else {
            // The destination may hold an earlier block, and the channels are added onto it, so it
            // is cleared first.
            std::fill(out, out + frames, 0.0f);
            for (std::uint32_t c = 0; c < n; ++c) {
                const float* in = source.floatChannel(c);
                for (std::uint32_t i = 0; i < frames; ++i) out[i] += in[i * stride];
            }
            for (std::uint32_t i = 0; i < frames; ++i) out[i] /= float(n);
        }
    } else {
        const std::vector<float> mono = monoSamples(source);
        // monoSamples returns an empty vector for types it cannot read, such as float64, and the
        // size check turns that into false.
        if (mono.size() != frames) return false;
        std::copy(mono.begin(), mono.end(), out);
    }
    destination.setFrameLength(frames);
    return true;
}

// Measures loudness as the root mean square and lets LevelSmoother map it to a meter value
// relative to the given floor.
double level(std::span<const float> samples, float floorDecibels) {
    return LevelSmoother::normalizedLevel(LevelSmoother::rootMeanSquare(samples), floorDecibels);
}

std::optional<AudioFormat> monoFloatFormat(const AudioFormat& format) {
    // Written as a negated comparison so that a NaN rate is rejected along with zero and negative
    // ones.
    if (!(format.sampleRate > 0)) return std::nullopt;
    return AudioFormat::monoFloat(format.sampleRate);
}

// Sends a half-scale sine through the converter and looks for signal in the output. Such a tone
// has a root mean square near 0.35, far above the 0.001 limit, so moderate losses in conversion
// still pass while silence does not. A false result can also mean that the format could not be
// filled or the conversion failed.
bool conversionCarriesSound(ConverterBox& converter, const AudioFormat& format, std::uint32_t frames) {
    std::vector<float> tone(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        tone[i] = std::sin(float(i) * 2764.6013f / float(format.sampleRate)) * 0.5f;
    auto buffer = makeBuffer(tone, format);
    if (!buffer) return false;
    auto converted = converter.convert(*buffer);
    // The rate converter holds back the tone's last milliseconds for the
    // next call: without the reset they would open the first dictation.
    converter.reset();
    // Tested after the reset, so a failed conversion leaves the converter reset as well.
    if (!converted) return false;
    return LevelSmoother::rootMeanSquare(monoSamples(*converted)) > 0.001f;
}

} // namespace quillotte::AudioFormatBridge
