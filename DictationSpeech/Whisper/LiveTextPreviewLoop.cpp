/*
 * Turns a growing audio buffer into preview texts. A tick passes two gates, enough new samples and
 * then the cadence, copies the newest window and spawns a decode, which reports its length to the
 * cadence and emits its text. The coroutines hop to the executor before they touch the counters,
 * the cancel flag or the handle, so these need no lock.
 */
#include "DictationSpeech/Whisper/LiveTextPreviewLoop.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace quillotte {

namespace {

std::int64_t atLeastOne(double value) {
    if (!std::isfinite(value) || value <= 1.0) return 1;
    // The limit as a double rounds up to 2^63, which the integer can't hold, so equality must be
    // caught before the cast.
    if (value >= double(std::numeric_limits<std::int64_t>::max())) return std::numeric_limits<std::int64_t>::max();
    return std::int64_t(value);
}

} // namespace

std::shared_ptr<LiveTextPreviewLoop> LiveTextPreviewLoop::make(SerialExecutor& executor, Duration cadence, double sampleRate,
                                                               double windowSeconds, Reading reading, Decode decode, Emit emit) {
    return std::shared_ptr<LiveTextPreviewLoop>(
        new LiveTextPreviewLoop(executor, cadence, atLeastOne(toSeconds(cadence) * sampleRate), atLeastOne(sampleRate * windowSeconds),
                                reading ? std::move(reading) : Reading(&uptimeReading), std::move(decode), std::move(emit)));
}

Duration LiveTextPreviewLoop::uptimeReading() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return seconds(now.tv_sec) + nanoseconds(now.tv_nsec);
}

bool LiveTextPreviewLoop::tickOnLoop(std::span<const float> buffer) {
    if (isCancelled_) return false;
    const auto length = std::int64_t(buffer.size());
    if (length - samplesAtLastTick_ < samplesPerTick_) return false;
    // Moved before the cadence is asked, so a refused tick also waits for a full step of new
    // audio: with a step of 8000, a refusal at 24000 samples is retried at 32000 or later.
    samplesAtLastTick_ = length;
    if (!cadence_.tick()) return false;
    const std::size_t from = length <= windowSamples_ ? 0 : std::size_t(length - windowSamples_);
    // Copied, as the decode may outlive the caller's view of the buffer.
    std::vector<float> window(buffer.begin() + std::ptrdiff_t(from), buffer.end());
    const Duration start = reading_();
    // The previous handle is let go without cancelling: the cadence starts a
    // decode only after the last one ended.
    inFlight_ = spawn(executor_, decodeTask(shared_from_this(), std::move(window), start));
    return true;
}

Task<void> LiveTextPreviewLoop::decodeTask(std::shared_ptr<LiveTextPreviewLoop> self, std::vector<float> window,
                                           Duration start) {
    std::optional<std::string> text = co_await self->decode_(std::move(window));
    co_await hop(self->executor_);
    // Reported even without text or after a cancel, so the cadence still learns that the decode
    // ended.
    self->cadence_.decodeFinished(self->reading_() - start);
    if (!self->isCancelled_ && text && !text->empty()) self->emit_(std::move(*text));
}

Task<bool> LiveTextPreviewLoop::tick(std::span<const float> buffer) {
    co_await hop(executor_);
    co_return tickOnLoop(buffer);
}

Task<void> LiveTextPreviewLoop::cancel() {
    co_await hop(executor_);
    isCancelled_ = true;
    // The handle stays, so a later stop can still wait for this decode.
    if (inFlight_) inFlight_->cancel();
}

Task<void> LiveTextPreviewLoop::stop() {
    co_await hop(executor_);
    isCancelled_ = true;
    if (inFlight_) {
        // A copy, as another stop may clear the member during the wait.
        TaskHandle<void> running = *inFlight_;
        running.cancel();
        co_await running.join();
        co_await hop(executor_);
    }
    inFlight_.reset();
}

Task<void> LiveTextPreviewLoop::drain() {
    co_await hop(executor_);
    if (inFlight_) {
        // Waits for this decode only; a tick let in meanwhile may start another.
        TaskHandle<void> running = *inFlight_;
        co_await running.join();
        co_await hop(executor_);
    }
}

Task<int> LiveTextPreviewLoop::startedDecodes() {
    co_await hop(executor_);
    co_return cadence_.startedDecodes;
}

Task<int> LiveTextPreviewLoop::droppedTicks() {
    co_await hop(executor_);
    co_return cadence_.droppedTicks;
}

Task<bool> LiveTextPreviewLoop::isHalfRate() {
    co_await hop(executor_);
    co_return cadence_.isHalfRate;
}

Task<bool> LiveTextPreviewLoop::isRunning() {
    co_await hop(executor_);
    co_return !isCancelled_;
}

Task<std::int64_t> LiveTextPreviewLoop::samplesAtLastTick() {
    co_await hop(executor_);
    co_return samplesAtLastTick_;
}

} // namespace quillotte
