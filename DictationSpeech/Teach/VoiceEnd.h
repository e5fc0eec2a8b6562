#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"

#include <mutex>
#include <optional>

namespace quillotte {

// Which end of one speaking came first: the synthesizer's own (false) or the
// ceiling (true). The first end wins; later ones change nothing. end may be
// called from any thread and never blocks for long; wait is not cut short by
// the waiter's cancellation.
class VoiceEnd {
public:
    // `executor` runs the small task that holds the answer.
    explicit VoiceEnd(Executor& executor);

    void end(bool atTheCeiling);
    Task<bool> wait();
    std::optional<bool> atTheCeiling() const;

private:
    static Task<bool> decide(AsyncStream<bool> ends);
    static TaskHandle<bool> start(Executor& executor, AsyncStream<bool>::Continuation& continuation);

    mutable std::mutex mutex_;
    std::optional<bool> atTheCeiling_;
    AsyncStream<bool>::Continuation continuation_;
    TaskHandle<bool> decision_;
};

} // namespace quillotte
