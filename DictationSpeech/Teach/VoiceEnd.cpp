/*
 * Settles a race between two ends: the first call to end fills the optional under the mutex and
 * sends its answer through a one-element stream to a task, whose handle every waiter awaits.
 */
#include "DictationSpeech/Teach/VoiceEnd.h"

#include "DictationCore/Concurrency/Spawn.h"

namespace quillotte {

Task<bool> VoiceEnd::decide(AsyncStream<bool> ends) {
    std::optional<bool> first = co_await ends.next();
    co_return first.value_or(false);
}

TaskHandle<bool> VoiceEnd::start(Executor& executor, AsyncStream<bool>::Continuation& continuation) {
    auto parts = AsyncStream<bool>::make(StreamBuffering::bufferingOldest(1));
    continuation = parts.continuation;
    // A task of its own, which nobody cancels: the waiter's cancellation
    // must not end the wait.
    return spawn(executor, decide(std::move(parts.stream)));
}

// start also assigns continuation_, which works because that member is declared, and so
// constructed, before decision_.
VoiceEnd::VoiceEnd(Executor& executor) : decision_(start(executor, continuation_)) {}

void VoiceEnd::end(bool atTheCeiling) {
    // Moved out under the lock but used after it, so nothing woken by the yield runs while the
    // mutex is held.
    AsyncStream<bool>::Continuation continuation;
    {
        std::lock_guard lock(mutex_);
        if (atTheCeiling_) return;
        atTheCeiling_ = atTheCeiling;
        continuation = std::move(continuation_);
        continuation_ = {};
    }
    continuation.yield(atTheCeiling);
    continuation.finish();
}

Task<bool> VoiceEnd::wait() {
    TaskHandle<bool> decision = decision_;
    bool answer = co_await decision.value();
    co_return answer;
}

std::optional<bool> VoiceEnd::atTheCeiling() const {
    std::lock_guard lock(mutex_);
    return atTheCeiling_;
}

} // namespace quillotte
