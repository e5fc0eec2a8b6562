/*
 * Turns hardware buffers into the target format in up to three steps: channel mapping, rate
 * conversion, then sample type. make settles which steps apply, and convert follows that choice
 * for each buffer, with convertChannels handling targets of two or more channels. The rate
 * converters carry signal state between buffers, so convert and reset share one lock.
 */
#include "DictationSpeech/Capture/ConverterBox.h"

#include "DictationSpeech/Capture/AudioFormatBridge.h"

#include <cmath>

namespace quillotte {

using platform::AudioFormat;
using platform::AudioPcmBuffer;

std::unique_ptr<ConverterBox> ConverterBox::make(const AudioFormat& hardware, const AudioFormat& target) {
    if (!hardware.isUsable() || !target.isUsable()) return nullptr;
    const auto supported = [](AudioFormat::CommonFormat f) {
        return f == AudioFormat::CommonFormat::float32 || f == AudioFormat::CommonFormat::int16 ||
               f == AudioFormat::CommonFormat::int32;
    };
    // These are the sample types that AudioFormatBridge can read; another type would give empty
    // samples for every buffer.
    if (!supported(hardware.commonFormat) || !supported(target.commonFormat)) return nullptr;
    std::unique_ptr<ConverterBox> box(new ConverterBox);
    box->hardware_ = hardware;
    box->output_ = target;
    // Folding is set up only for several channels into one; a mono source is read directly.
    if (hardware.channelCount >= 2 && target.channelCount == 1)
        box->foldedFormat_ = AudioFormat{AudioFormat::CommonFormat::float32, hardware.sampleRate, 1, false};
    if (hardware.sampleRate != target.sampleRate) {
        // One converter per target channel, because each keeps the state of its own signal;
        // sharing one would blend the channels.
        for (std::uint32_t c = 0; c < target.channelCount; ++c) {
            auto rate = platform::SampleRateConverter::create(hardware.sampleRate, target.sampleRate);
            if (!rate) return nullptr;
            box->rates_.push_back(std::move(rate));
        }
    }
    box->passthrough_ = hardware == target;
    return box;
}

std::optional<AudioPcmBuffer> ConverterBox::convert(const AudioPcmBuffer& buffer) {
    // Equal formats need no shared working storage, so this path skips the lock.
    if (passthrough_) return buffer;
    std::lock_guard guard(lock_);
    if (output_.channelCount >= 2) return convertChannels(buffer);
    std::vector<float> mono;
    if (foldedFormat_) {
        if (buffer.frameLength() == 0) return std::nullopt;
        // The fold buffer is kept between calls and replaced only when a longer buffer arrives:
        // after 4800 frames, one of 4096 reuses it.
        if (!folded_ || folded_->frameCapacity() < buffer.frameLength()) {
            folded_ = AudioPcmBuffer::make(*foldedFormat_, buffer.frameLength());
            if (!folded_) return std::nullopt;
        }
        if (!AudioFormatBridge::fold(buffer, *folded_)) return std::nullopt;
        mono = AudioFormatBridge::monoSamples(*folded_);
    } else {
        mono = AudioFormatBridge::monoSamples(buffer);
    }
    if (mono.empty()) return std::nullopt;
    if (!rates_.empty()) {
        scratch_.clear();
        if (!rates_.front()->process(mono, scratch_)) return std::nullopt;
        // The swap hands the converted samples to mono and leaves the old storage in scratch_ for
        // the next call.
        mono.swap(scratch_);
    }
    // A rate converter may take samples in and give none back yet, which counts as no result for
    // this buffer.
    if (mono.empty()) return std::nullopt;
    return AudioFormatBridge::makeBuffer(mono, output_);
}

// The caller holds the lock. A mono input is repeated in every output channel; otherwise channels
// pair by index and surplus inputs are ignored.
std::optional<AudioPcmBuffer> ConverterBox::convertChannels(const AudioPcmBuffer& buffer) {
    const std::uint32_t inputs = buffer.format().channelCount;
    std::vector<std::vector<float>> channels(output_.channelCount);
    for (std::uint32_t c = 0; c < output_.channelCount; ++c) {
        if (c < inputs || inputs == 1) {
            channels[c] = AudioFormatBridge::channelSamples(buffer, inputs == 1 ? 0 : c);
            if (channels[c].empty()) return std::nullopt;
        } else {
            // Outputs beyond the inputs are silent: two inputs into four outputs leave channels 2
            // and 3 at zero. The full frame count keeps every list equally long, as makeBuffer
            // requires.
            channels[c].assign(buffer.frameLength(), 0.0f);
        }
        if (!rates_.empty()) {
            // Every channel's converter is fed the same number of frames, so
            // they all give the same number back.
            scratch_.clear();
            if (!rates_[c]->process(channels[c], scratch_)) return std::nullopt;
            channels[c].swap(scratch_);
        }
    }
    return AudioFormatBridge::makeBuffer(channels, output_);
}

void ConverterBox::reset() {
    std::lock_guard guard(lock_);
    // Drops the signal state so the next buffer starts afresh. Without rate conversion the list is
    // empty and nothing happens.
    for (auto& rate : rates_) rate->reset();
}

} // namespace quillotte
