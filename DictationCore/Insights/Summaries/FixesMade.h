#pragma once

#include <cstdint>
#include <vector>

namespace quillotte {

struct SessionSummary;

// Words the user corrected and fixes the personal dictionary made, over a history.
struct FixesMade {
    std::int64_t wordsCorrected = 0;
    std::int64_t dictionaryFixes = 0;

    static FixesMade total(const std::vector<SessionSummary>& summaries);

    friend bool operator==(const FixesMade&, const FixesMade&) = default;
};

} // namespace quillotte
