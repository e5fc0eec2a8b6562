#pragma once

#include "DictationCore/Concurrency/MonotonicTime.h"

namespace quillotte {

// The uptime clock (CLOCK_MONOTONIC, stops while the machine sleeps): every
// MonotonicTime stamp.
class UptimeClock {
public:
    virtual ~UptimeClock() = default;
    virtual MonotonicTime now() const = 0;
};

} // namespace quillotte
