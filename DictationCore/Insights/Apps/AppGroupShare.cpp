#include "DictationCore/Insights/Apps/AppGroupShare.h"

#include "DictationCore/Apps/AppCatalog.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace quillotte {

namespace Statistics {

std::vector<AppGroupShare> appGroupShares(std::span<const SessionSummary> summaries) {
    // Applications are counted by exact bytes: spellings that are
    // canonically equal meet again in the catalogue's lookup, which is
    // canonical. An application outside the catalogue is other, not prose.
    std::unordered_map<std::string_view, std::int64_t> perApp;
    for (const auto& s : summaries) perApp[s.bundleIdentifier] += 1;
    std::unordered_map<AppGroup, std::int64_t> perGroup;
    std::int64_t total = 0;
    for (const auto& [app, count] : perApp) {
        const auto known = AppCatalog::knownCategory(app);
        perGroup[known ? AppGroup::category(*known) : AppGroup::other()] += count;
        total += count;
    }
    if (total <= 0) return {};
    std::vector<AppGroupShare> shares;
    for (const auto& [group, count] : perGroup)
        shares.push_back(AppGroupShare{group, count, static_cast<double>(count) / static_cast<double>(total)});
    const AppGroup ai = AppGroup::category(AppCategory::aiPrompt);
    std::sort(shares.begin(), shares.end(), [&](const AppGroupShare& a, const AppGroupShare& b) {
        if ((a.group == ai) != (b.group == ai)) return a.group == ai;
        if (a.dictationCount != b.dictationCount) return a.dictationCount > b.dictationCount;
        return a.group.sortRank() < b.group.sortRank();
    });
    return shares;
}

} // namespace Statistics

} // namespace quillotte
