/*
 * Reports silence through one timer task that sleeps until a full limit has passed since the last
 * buffer. heard() normally just moves that time forward, so frequent buffers do not each start a
 * timer.
 */
#include "ZudavavozIze/Session/MicrophoneSilenceWatch.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"

namespace quillotte {

// The shared pointer is required: arm() hands weak_from_this() to the timer, which works only for
// an object under shared ownership.
std::shared_ptr<MicrophoneSilenceWatch> MicrophoneSilenceWatch::make(MainExecutor& main, ContinuousClock& clock,
                                                                     std::function<void(bool)> onChange) {
    return std::shared_ptr<MicrophoneSilenceWatch>(new MicrophoneSilenceWatch(main, clock, std::move(onChange)));
}

void MicrophoneSilenceWatch::start() {
    isWatching_ = true;
    lastHeard_ = clock_.now();
    setSilent(false);
    arm();
}

void MicrophoneSilenceWatch::heard() {
    if (!isWatching_) return;
    lastHeard_ = clock_.now();
    // While it is not silent the timer runs and looks again at its deadline.
    if (!isSilent_) return;
    setSilent(false);
    // The timer ended when it reported silence, so a new one is needed.
    arm();
}

void MicrophoneSilenceWatch::stop() {
    isWatching_ = false;
    timer_.cancelAndClear();
    setSilent(false);
}

void MicrophoneSilenceWatch::arm() { timer_.replaceCancelling(spawn(main_, watch(weak_from_this(), &clock_))); }

void MicrophoneSilenceWatch::setSilent(bool silent) {
    if (silent == isSilent_) return;
    isSilent_ = silent;
    if (onChange_) onChange_(silent);
}

Task<void> MicrophoneSilenceWatch::watch(std::weak_ptr<MicrophoneSilenceWatch> weak, ContinuousClock* clock) {
    while (true) {
        Instant deadline;
        {
            // This scope drops the lock before the sleep. With buffers at 0 and 400 ms, the timer
            // wakes at 1000 ms, finds only 600 ms passed and sleeps on until 1400 ms.
            auto self = weak.lock();
            if (!self || !self->isWatching_) co_return;
            deadline = self->lastHeard_ + limit;
        }
        tl::expected<void, Cancelled> slept = co_await sleepUntil(*clock, deadline);
        if (!slept || isCancelled()) co_return;
        auto self = weak.lock();
        if (!self || !self->isWatching_) co_return;
        // A buffer that came meanwhile moved the deadline on.
        if (clock->now() - self->lastHeard_ >= limit) {
            self->setSilent(true);
            co_return;
        }
    }
}

} // namespace quillotte
