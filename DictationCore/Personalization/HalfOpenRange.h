#pragma once

#include <compare>
#include <cstdint>

namespace quillotte {

// Offsets or indices from lowerBound up to, not including, upperBound.
struct HalfOpenRange {
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;

    constexpr std::int64_t size() const { return upperBound - lowerBound; }
    constexpr bool isEmpty() const { return lowerBound == upperBound; }

    friend constexpr bool operator==(const HalfOpenRange&, const HalfOpenRange&) = default;
    friend constexpr auto operator<=>(const HalfOpenRange&, const HalfOpenRange&) = default;
};

} // namespace quillotte
