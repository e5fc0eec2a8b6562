#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace quillotte::platform {

// Tells apart intervals of one name that overlap. Exclusive identifiers are
// unique within the process.
struct SignpostID {
    std::uint64_t value = 0;

    static SignpostID exclusive();

    friend bool operator==(SignpostID, SignpostID) = default;
    friend auto operator<=>(SignpostID, SignpostID) = default;
};

// The state of an open interval: what its end needs. A plain value, so it
// may be kept in a field and ended on another thread.
struct SignpostInterval {
    std::string name;
    SignpostID id;
    std::int64_t beginNanoseconds = 0; // on CLOCK_BOOTTIME

    friend bool operator==(const SignpostInterval&, const SignpostInterval&) = default;
};

} // namespace quillotte::platform
