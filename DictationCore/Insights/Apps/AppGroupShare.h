#pragma once

#include "DictationCore/Insights/Apps/AppGroup.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

namespace quillotte {

// How many dictations went to a group, and what fraction (0...1) of all dictations that is.
struct AppGroupShare {
    AppGroup group;
    std::int64_t dictationCount = 0;
    double share = 0;

    friend bool operator==(const AppGroupShare&, const AppGroupShare&) = default;
    friend std::ostream& operator<<(std::ostream& os, const AppGroupShare& s) {
        return os << s.group << " " << s.dictationCount << " " << s.share;
    }
};

namespace Statistics {

// One share per group that has dictations: AI prompts first whatever its
// count, then by count (largest first), equal counts by sort rank.
std::vector<AppGroupShare> appGroupShares(std::span<const SessionSummary> summaries);

} // namespace Statistics

} // namespace quillotte
