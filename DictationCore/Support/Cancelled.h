#pragma once

#include <string_view>

namespace quillotte {

// The error of a task that stopped because it was cancelled.
struct Cancelled {
    friend bool operator==(Cancelled, Cancelled) = default;
};

// The error of an operation that ran past its time limit.
struct TimedOut {
    friend bool operator==(TimedOut, TimedOut) = default;
};

inline std::string_view errorDomain(Cancelled) { return "quillotte.Cancelled"; }
inline long errorCode(Cancelled) { return 0; }
inline std::string_view errorDescription(Cancelled) { return "cancelled"; }

inline std::string_view errorDomain(TimedOut) { return "quillotte.TimedOut"; }
inline long errorCode(TimedOut) { return 0; }
inline std::string_view errorDescription(TimedOut) { return "timed out"; }

} // namespace quillotte
