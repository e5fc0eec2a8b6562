#pragma once

#include "DictationCore/Support/Duration.h"

#include <span>

namespace quillotte {

// A stretch of a session's audio, as offsets from its first sample; `end` is
// just past the last sample.
struct AudioTimeRange {
    Duration start{};
    Duration end{};

    // Zero unless start is before end.
    constexpr Duration duration() const { return start < end ? end - start : Duration{}; }

    // Total time covered by at least one of the ranges; overlapping and
    // touching ranges count once, empty or reversed ones not at all.
    static Duration coveredDuration(std::span<const AudioTimeRange> ranges);

    friend constexpr bool operator==(const AudioTimeRange&, const AudioTimeRange&) = default;
};

} // namespace quillotte
