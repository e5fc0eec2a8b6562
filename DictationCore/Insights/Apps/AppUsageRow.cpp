/*
 * Counts dictations per application and turns the counts into sorted rows. rows does the counting
 * with identifiers as provisional names, then hands over to renamed, which sets the display names
 * and sorts, so both entry points give the same order.
 */
#include "DictationCore/Insights/Apps/AppUsageRow.h"

#include <algorithm>
#include <map>

namespace quillotte {

std::vector<AppUsageRow> AppUsageRow::rows(std::span<const SessionSummary> summaries,
                                           const std::function<std::string(const std::string&)>& displayName) {
    std::map<std::string, std::int64_t> counts;
    std::int64_t total = 0;
    for (const SessionSummary& s : summaries) {
        // Skipped before total grows, so the shares cover named applications only: identifiers A,
        // A, B and an empty one give 2/3 and 1/3.
        if (s.bundleIdentifier.empty()) continue;
        counts[s.bundleIdentifier] += 1;
        ++total;
    }
    std::vector<AppUsageRow> rows;
    if (total == 0) return rows;
    for (const auto& [identifier, count] : counts) {
        AppUsageRow row;
        row.bundleIdentifier = identifier;
        row.displayName = identifier;
        row.category = AppCatalog::knownCategory(identifier);
        row.dictationCount = count;
        row.share = static_cast<double>(count) / static_cast<double>(total);
        rows.push_back(std::move(row));
    }
    return renamed(std::move(rows), displayName);
}

std::vector<AppUsageRow> AppUsageRow::renamed(std::vector<AppUsageRow> rows,
                                              const std::function<std::string(const std::string&)>& displayName) {
    // An empty function leaves the names as they are; the rows are still sorted.
    if (displayName)
        for (AppUsageRow& row : rows) row.displayName = displayName(row.bundleIdentifier);
    // Rows from one count share a total, so equal shares there mean equal counts and the name
    // decides.
    std::sort(rows.begin(), rows.end(), [](const AppUsageRow& a, const AppUsageRow& b) {
        if (a.share != b.share) return a.share > b.share;
        if (a.dictationCount != b.dictationCount) return a.dictationCount > b.dictationCount;
        return a.displayName < b.displayName;
    });
    return rows;
}

} // namespace quillotte
