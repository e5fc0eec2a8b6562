/*
 * Plays a sound file as if it were a microphone. open() loads all samples, installTap() sets the
 * buffer size that start() requires, and start() runs play() on a thread that hands the tap one
 * buffer per period. mutex_ guards the state shared with that thread, and the handlers are called
 * with it released. The position outlives stop(), so a new start() goes on from there unless
 * rewind() came between.
 */
#include "Platform/Audio/WavFileInputEngine.h"

#include "Platform/Audio/AudioPcmBuffer.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace quillotte::platform {

namespace {

std::int64_t uptimeNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

tl::expected<std::unique_ptr<WavFileInputEngine>, AudioInputFailure> WavFileInputEngine::open(
    const std::filesystem::path& file, double speed) {
    auto sound = readAudioFile(file);
    if (!sound) return tl::unexpected(AudioInputFailure{1, sound.error().description});
    // Less than one whole frame counts as empty. Refusing zero channels and a zero rate here is
    // what lets later methods divide by them.
    if (sound->channels == 0 || sound->sampleRate == 0 || sound->samples.size() < sound->channels)
        return tl::unexpected(AudioInputFailure{2, "the recording holds no audio: " + file.string()});
    // A speed that is zero, negative or NaN becomes 1.0, which keeps the period in play() from
    // dividing by zero.
    return std::unique_ptr<WavFileInputEngine>(new WavFileInputEngine(std::move(*sound), speed > 0 ? speed : 1.0));
}

WavFileInputEngine::WavFileInputEngine(AudioFileSamples sound, double speed) : sound_(std::move(sound)), speed_(speed) {}

WavFileInputEngine::~WavFileInputEngine() { stop(); }

void WavFileInputEngine::pinDevice(std::optional<std::string>) {}

AudioFormat WavFileInputEngine::inputFormat() {
    return AudioFormat{AudioFormat::CommonFormat::float32, double(sound_.sampleRate), sound_.channels, true};
}

tl::expected<void, AudioInputFailure> WavFileInputEngine::setVoiceProcessingEnabled(bool enabled) {
    if (!enabled) return {};
    return tl::unexpected(AudioInputFailure{3, "a recording has no voice processing"});
}

// The requested format is ignored: buffers come in the file's own rate and channel count, as
// inputFormat() tells.
tl::expected<void, AudioInputFailure> WavFileInputEngine::installTap(std::uint32_t bufferSize, AudioFormat,
                                                                     TapHandler handler) {
    std::lock_guard lock(mutex_);
    if (bufferSize == 0) return tl::unexpected(AudioInputFailure{4, "a tap needs a buffer size"});
    bufferSize_ = bufferSize;
    tap_ = std::move(handler);
    return {};
}

// Counts from the next buffer on, since play() copies the handler before calling it. The buffer
// size stays, so start() still works and the recording advances unheard.
void WavFileInputEngine::removeTap() {
    std::lock_guard lock(mutex_);
    tap_ = nullptr;
}

tl::expected<void, AudioInputFailure> WavFileInputEngine::start() {
    std::unique_lock lock(mutex_);
    if (running_) return {};
    if (bufferSize_ == 0) return tl::unexpected(AudioInputFailure{5, "no tap installed"});
    if (thread_.joinable()) {
        lock.unlock();
        thread_.join();
        lock.lock();
    }
    running_ = true;
    stopRequested_ = false;
    thread_ = std::thread([this] { play(); });
    return {};
}

void WavFileInputEngine::stop() {
    std::thread finished;
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
        running_ = false;
        // Moved out under the lock but joined after it is released, because play() needs the mutex
        // to see the request and leave its loop.
        finished = std::move(thread_);
    }
    // Ends the wait in play() at once instead of after the rest of the period.
    wake_.notify_all();
    // When the tap or end handler calls stop(), this is the play thread itself, which cannot join
    // itself and is detached instead.
    if (finished.joinable() && finished.get_id() != std::this_thread::get_id()) finished.join();
    else if (finished.joinable()) finished.detach();
}

bool WavFileInputEngine::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void WavFileInputEngine::setChangeHandler(ChangeHandler) {}

void WavFileInputEngine::setEndHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    onEnd_ = std::move(handler);
}

bool WavFileInputEngine::hasPlayedToEnd() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

// Clearing ended_ also lets the end handler run again at the next end.
void WavFileInputEngine::rewind() {
    std::lock_guard lock(mutex_);
    nextFrame_ = 0;
    ended_ = false;
}

double WavFileInputEngine::durationSeconds() const {
    return double(sound_.samples.size() / sound_.channels) / double(sound_.sampleRate);
}

void WavFileInputEngine::play() {
    const std::uint32_t channels = sound_.channels;
    const std::size_t totalFrames = sound_.samples.size() / channels;
    const AudioFormat format = inputFormat();
    std::unique_lock lock(mutex_);
    // 800 frames at 16000 Hz take 50 ms; at speed 2 they are handed over every 25 ms.
    const auto period = std::chrono::nanoseconds(
        std::int64_t(double(bufferSize_) / double(sound_.sampleRate) / speed_ * 1e9));
    auto next = std::chrono::steady_clock::now();
    // Like a device, a buffer is handed over once it has been heard, so the
    // first comes one buffer's time after the start.
    while (true) {
        // Stepping from the last deadline rather than from the current time keeps a slow tap from
        // adding drift; late buffers follow without a wait until the schedule is met again.
        next += period;
        wake_.wait_until(lock, next, [this] { return stopRequested_; });
        if (stopRequested_) break;
        auto buffer = AudioPcmBuffer::make(format, bufferSize_);
        if (!buffer) break;
        float* out = buffer->floatChannel(0);
        const std::size_t from = std::min(nextFrame_, totalFrames);
        const std::size_t frames = std::min<std::size_t>(bufferSize_, totalFrames - from);
        std::copy_n(sound_.samples.begin() + std::ptrdiff_t(from * channels), frames * channels, out);
        // With 1000 frames and a buffer of 400, the third buffer holds 200 frames and 200 of
        // silence. After that whole buffers of silence follow until stop(), as the loop does not
        // leave at the end of the recording.
        std::fill(out + frames * channels, out + std::size_t(bufferSize_) * channels, 0.0f);
        buffer->setFrameLength(bufferSize_);
        nextFrame_ = from + frames;
        // True only in the round that hands over the last frame, so the end handler is called once
        // per pass.
        const bool justEnded = !ended_ && nextFrame_ >= totalFrames;
        if (justEnded) ended_ = true;
        // Both handlers are copied under the lock and called without it, so they can call stop(),
        // rewind() or removeTap() without deadlocking on the mutex.
        TapHandler tap = tap_;
        std::function<void()> onEnd = justEnded ? onEnd_ : nullptr;
        lock.unlock();
        // The stamp marks the buffer's first frame, one period before the handover.
        const std::int64_t heardFrom = uptimeNanoseconds() - period.count();
        if (tap) tap(*buffer, MonotonicTime{heardFrom});
        if (onEnd) onEnd();
        lock.lock();
    }
}

} // namespace quillotte::platform
