#pragma once

#include "Platform/Audio/AudioFormat.h"
#include "Platform/Audio/AudioPcmBuffer.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillotte {

class ConverterBox;

// Static helpers between PCM buffers and plain sample arrays. Failures are
// absent results, never errors.
namespace AudioFormatBridge {

// "16000 Hz, 1 ch, int16, deinterleaved".
std::string describe(const platform::AudioFormat& format);
// A buffer of the format carrying the mono samples in every channel (scaled
// and clamped for integer formats; a non-finite sample writes 0); none for
// no samples or a 64-bit float format.
std::optional<platform::AudioPcmBuffer> makeBuffer(std::span<const float> samples, const platform::AudioFormat& format);
// A buffer of the format whose channel c carries channels[c]; none unless
// there is one equally long, non-empty list per channel of the format, or
// for a 64-bit float format.
std::optional<platform::AudioPcmBuffer> makeBuffer(const std::vector<std::vector<float>>& channels,
                                                   const platform::AudioFormat& format);
// One sample per frame, the channels averaged; empty for no frames or a
// sample type other than float32, int16 and int32.
std::vector<float> monoSamples(const platform::AudioPcmBuffer& buffer);
// One sample per frame of one channel; empty for no frames, a channel the
// buffer lacks, or a sample type other than float32, int16 and int32.
std::vector<float> channelSamples(const platform::AudioPcmBuffer& buffer, std::uint32_t channel);
// Writes the average of the source's channels into a mono float32
// destination with room enough, without allocating when the source is
// float32; false (destination untouched) otherwise.
bool fold(const platform::AudioPcmBuffer& source, platform::AudioPcmBuffer& destination);
double level(std::span<const float> samples, float floorDecibels);
// Mono 32-bit float, deinterleaved, at the format's rate; none without a rate.
std::optional<platform::AudioFormat> monoFloatFormat(const platform::AudioFormat& format);
// Pushes a 440 Hz tone of `frames` frames at half scale in `format` through
// the converter; true when what comes out is not silent. The converter is
// reset afterwards, so no tail of the tone reaches the next tap buffer.
bool conversionCarriesSound(ConverterBox& converter, const platform::AudioFormat& format, std::uint32_t frames);

} // namespace AudioFormatBridge

} // namespace quillotte
