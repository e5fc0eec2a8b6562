#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Instant.h"

#include <cstdint>

namespace quillotte {

struct TimerId {
    std::uint64_t value = 0;
    friend bool operator==(TimerId, TimerId) = default;
};

// The continuous clock: every wait, deadline and stage duration. Timers are
// absolute deadlines on it. Injected everywhere (the system clock in the app,
// the manual one in tests). All members are callable from any thread.
class ContinuousClock {
public:
    using Instant = quillotte::Instant;

    virtual ~ContinuousClock() = default;
    virtual Instant now() const = 0;
    // Posts `fire` to `executor` once the clock has reached `deadline`; at
    // once (still posted) when it already has.
    virtual TimerId scheduleAt(Instant deadline, Executor& executor, Job fire) = 0;
    // Drops a timer that has not fired yet; nothing once it fired.
    virtual void cancelTimer(TimerId id) = 0;
};

} // namespace quillotte
