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
    if (!supported(hardware.commonFormat) || !supported(target.commonFormat)) return nullptr;
    std::unique_ptr<ConverterBox> box(new ConverterBox);
    box->hardware_ = hardware;
    box->output_ = target;
    if (hardware.channelCount >= 2 && target.channelCount == 1)
        box->foldedFormat_ = AudioFormat{AudioFormat::CommonFormat::float32, hardware.sampleRate, 1, false};
    if (hardware.sampleRate != target.sampleRate) {
        box->rate_ = platform::SampleRateConverter::create(hardware.sampleRate, target.sampleRate);
        if (!box->rate_) return nullptr;
    }
    box->passthrough_ = hardware == target;
    return box;
}

std::optional<AudioPcmBuffer> ConverterBox::convert(const AudioPcmBuffer& buffer) {
    if (passthrough_) return buffer;
    std::lock_guard guard(lock_);
    std::vector<float> mono;
    if (foldedFormat_) {
        if (buffer.frameLength() == 0) return std::nullopt;
        if (!folded_ || folded_->frameCapacity() < buffer.frameLength()) {
            folded_ = AudioPcmBuffer::make(*foldedFormat_, buffer.frameLength());
            if (!folded_) return std::nullopt;
        }
        if (!AudioFormatBridge::mixDown(buffer, *folded_)) return std::nullopt;
        mono = AudioFormatBridge::monoSamples(*folded_);
    } else {
        mono = AudioFormatBridge::monoSamples(buffer);
    }
    if (mono.empty()) return std::nullopt;
    if (rate_) {
        scratch_.clear();
        if (!rate_->process(mono, scratch_)) return std::nullopt;
        mono.swap(scratch_);
    }
    if (mono.empty()) return std::nullopt;
    return AudioFormatBridge::makeBuffer(mono, output_);
}

void ConverterBox::reset() {
    std::lock_guard guard(lock_);
    if (rate_) rate_->reset();
}

} // namespace quillotte
