#pragma once

#include <chrono>

namespace quillotte {

// The wall clock (CLOCK_REALTIME): dates.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~WallClock() = default;
    virtual TimePoint now() const = 0;
};

} // namespace quillotte
