/*
 * Plays through an input engine's tap and its start and stop rules in memory, without audio
 * hardware. A test installs a tap, starts the engine and then feeds samples; feed() cuts them into
 * whole buffers, hands these to the tap and keeps the remainder in pending_ for the next call. One
 * non-recursive mutex guards the state, and handlers are called after it is released, so they may
 * call back into the engine. A stop keeps the tap, so a later start() needs no new one.
 */
#include "Platform/Audio/FakeAudioInputEngine.h"

namespace quillotte::platform {

void FakeAudioInputEngine::pinDevice(std::optional<std::string> uid) {
    std::lock_guard lock(mutex_);
    pinned_ = std::move(uid);
}

AudioFormat FakeAudioInputEngine::inputFormat() {
    std::lock_guard lock(mutex_);
    // A pinned device without a format of its own falls through to the one from setFormat().
    if (pinned_) {
        auto found = deviceFormats_.find(*pinned_);
        if (found != deviceFormats_.end()) return found->second;
    }
    return format_;
}

bool FakeAudioInputEngine::isVoiceProcessingEnabled() const {
    std::lock_guard lock(mutex_);
    return voiceProcessing_;
}

tl::expected<void, AudioInputFailure> FakeAudioInputEngine::setVoiceProcessingEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    // Turning processing off succeeds even while it is unavailable, and a refused request leaves
    // the earlier setting in place.
    if (enabled && !voiceProcessingAvailable_) return tl::unexpected(AudioInputFailure{-50, "voice processing unavailable"});
    voiceProcessing_ = enabled;
    return {};
}

tl::expected<void, AudioInputFailure> FakeAudioInputEngine::installTap(std::uint32_t bufferSize, AudioFormat format,
                                                                       TapHandler handler) {
    // As the real backend: a tap takes whole buffers of a format with a rate and channels.
    if (bufferSize == 0 || !format.isUsable())
        return tl::unexpected(AudioInputFailure{-50, "the tap needs a buffer size and a usable format"});
    std::lock_guard lock(mutex_);
    bufferSize_ = bufferSize;
    tapFormat_ = format;
    tap_ = std::move(handler);
    // Leftover samples belong to the earlier tap, perhaps with another channel count, so they must
    // not open the new tap's first buffer.
    pending_.clear();
    return {};
}

void FakeAudioInputEngine::removeTap() {
    std::lock_guard lock(mutex_);
    tap_ = nullptr;
    pending_.clear();
}

tl::expected<void, AudioInputFailure> FakeAudioInputEngine::start() {
    std::lock_guard lock(mutex_);
    // A running engine reports success before the tap and the failure from failStarts() are looked
    // at, and the start is not counted again.
    if (running_) return {};
    if (!tap_) return tl::unexpected(AudioInputFailure{-50, "no tap is installed"});
    if (startFailure_) return tl::unexpected(*startFailure_);
    running_ = true;
    ++starts_;
    return {};
}

void FakeAudioInputEngine::stop() {
    std::lock_guard lock(mutex_);
    // A stop counts only while running, so a second stop, or one after loseDevice(), leaves stops_
    // as it was.
    if (running_) ++stops_;
    running_ = false;
    pending_.clear();
}

bool FakeAudioInputEngine::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void FakeAudioInputEngine::setChangeHandler(ChangeHandler handler) {
    std::lock_guard lock(mutex_);
    onChange_ = std::move(handler);
}

void FakeAudioInputEngine::setFormat(AudioFormat format) {
    std::lock_guard lock(mutex_);
    format_ = format;
}

void FakeAudioInputEngine::setFormatForDevice(const std::string& uid, AudioFormat format) {
    std::lock_guard lock(mutex_);
    deviceFormats_[uid] = format;
}

void FakeAudioInputEngine::failStarts(std::optional<AudioInputFailure> failure) {
    std::lock_guard lock(mutex_);
    startFailure_ = std::move(failure);
}

void FakeAudioInputEngine::setVoiceProcessingAvailable(bool available) {
    std::lock_guard lock(mutex_);
    // Processing that is already on stays on; only later requests to enable it are affected.
    voiceProcessingAvailable_ = available;
}

void FakeAudioInputEngine::feed(const std::vector<float>& interleaved, std::optional<MonotonicTime> hostTime) {
    std::vector<AudioPcmBuffer> blocks;
    TapHandler tap;
    AudioFormat format;
    {
        std::lock_guard lock(mutex_);
        // Audio fed while stopped or without a tap is dropped, not queued.
        if (!running_ || !tap_ || bufferSize_ == 0) return;
        pending_.insert(pending_.end(), interleaved.begin(), interleaved.end());
        const std::size_t blockSamples = std::size_t(bufferSize_) * tapFormat_.channelCount;
        std::size_t offset = 0;
        // With 4 frames and 2 channels a block takes 8 samples: feeding 20 gives two blocks and
        // leaves 4 samples, which 4 more complete in the next call. offset marks what is used up,
        // so pending_ is erased just once, after the loop.
        while (pending_.size() - offset >= blockSamples) {
            auto buffer = AudioPcmBuffer::make(tapFormat_, bufferSize_);
            if (!buffer) break;
            buffer->setFrameLength(bufferSize_);
            const std::uint32_t channels = tapFormat_.channelCount;
            for (std::uint32_t f = 0; f < bufferSize_; ++f)
                for (std::uint32_t c = 0; c < channels; ++c)
                    buffer->floatChannel(c)[std::size_t(f) * buffer->stride()] = pending_[offset + f * channels + c];
            blocks.push_back(std::move(*buffer));
            offset += blockSamples;
        }
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(offset));
        // Copies keep the handler alive and the rate fixed during the calls below, even if the
        // handler removes or replaces the tap. The blocks already cut still go to the copied
        // handler.
        tap = tap_;
        format = tapFormat_;
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        std::optional<MonotonicTime> t;
        // Block i starts i blocks after hostTime: for i = 2, 480 frames and 48000 Hz that is 960 /
        // 48000 = 0.02 s, or 20000000 ns.
        if (hostTime)
            t = MonotonicTime{hostTime->nanoseconds +
                              std::int64_t(double(i) * double(blocks[i].frameLength()) / format.sampleRate * 1e9)};
        tap(blocks[i], t);
    }
}

void FakeAudioInputEngine::loseDevice(const std::string& reason) {
    ChangeHandler handler;
    {
        std::lock_guard lock(mutex_);
        // Cleared before the handler runs, so the handler finds the engine stopped and can start
        // it again; stops_ does not count the loss.
        running_ = false;
        handler = onChange_;
    }
    if (handler) handler(reason);
}

std::optional<std::string> FakeAudioInputEngine::pinnedDevice() const {
    std::lock_guard lock(mutex_);
    return pinned_;
}
bool FakeAudioInputEngine::hasTap() const {
    std::lock_guard lock(mutex_);
    return bool(tap_);
}
int FakeAudioInputEngine::startCount() const {
    std::lock_guard lock(mutex_);
    return starts_;
}
int FakeAudioInputEngine::stopCount() const {
    std::lock_guard lock(mutex_);
    return stops_;
}

} // namespace quillotte::platform
