#pragma once

#include "Platform/Audio/AudioFormat.h"
#include "Platform/Audio/AudioPcmBuffer.h"
#include "Platform/Audio/SampleRateConverter.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillotte {

// The conversion of one capture graph's tap buffers from the hardware format
// to the target format. For a mono target, several hardware channels are
// first averaged into one at the hardware rate. For a target of two or more
// channels the channels stay apart: each target channel is converted from the
// hardware channel of the same number, a mono input feeds every target
// channel, and a target channel the hardware lacks is silent. Each target
// channel has its own streaming rate converter, kept for the box's life and
// never told that the stream ended, which carries its filter state from one
// tap buffer to the next. Shared by the tap (audio thread) and the tone check
// (capture actor); conversions run one at a time under the box's lock.
class ConverterBox {
public:
    // None when no conversion between the formats can be built.
    static std::unique_ptr<ConverterBox> make(const platform::AudioFormat& hardware, const platform::AudioFormat& target);

    const platform::AudioFormat& outputFormat() const { return output_; }
    bool isPassthrough() const { return passthrough_; }

    // The buffer in the target format, or none when there is nothing to
    // deliver (no frames, or the converter failed for this buffer only).
    std::optional<platform::AudioPcmBuffer> convert(const platform::AudioPcmBuffer& buffer);
    // Drops what the conversion holds back from earlier buffers, so the next
    // buffer starts a new stream.
    void reset();

private:
    ConverterBox() = default;
    std::optional<platform::AudioPcmBuffer> convertChannels(const platform::AudioPcmBuffer& buffer);

    std::mutex lock_;
    platform::AudioFormat hardware_;
    platform::AudioFormat output_;
    bool passthrough_ = false;
    std::optional<platform::AudioFormat> foldedFormat_;
    std::optional<platform::AudioPcmBuffer> folded_;
    // One per target channel when the rates differ; a single one serves a
    // mono target.
    std::vector<std::unique_ptr<platform::SampleRateConverter>> rates_;
    std::vector<float> scratch_;
};

} // namespace quillotte
