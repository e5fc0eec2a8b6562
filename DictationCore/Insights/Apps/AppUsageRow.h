#pragma once

#include "DictationCore/Apps/AppCatalog.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"
#include "DictationCore/Text/CanonicalEquality.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillotte {

// One application in "Where you dictate": its dictations and their share of
// every dictation that went to an application.
struct AppUsageRow {
    std::string bundleIdentifier;
    std::string displayName;
    std::optional<AppCategory> category;
    std::int64_t dictationCount = 0;
    double share = 0;

    std::string id() const { return bundleIdentifier; }

    // One row per application the summaries name (an empty identifier is no
    // application): larger share first, then more dictations, then by name.
    static std::vector<AppUsageRow> rows(std::span<const SessionSummary> summaries,
                                         const std::function<std::string(const std::string&)>& displayName);
    // The same rows under other names, in the same order rule; lets the
    // counting run off the thread that names applications.
    static std::vector<AppUsageRow> renamed(std::vector<AppUsageRow> rows,
                                            const std::function<std::string(const std::string&)>& displayName);

    friend bool operator==(const AppUsageRow& a, const AppUsageRow& b) {
        return canonicallyEqual(a.bundleIdentifier, b.bundleIdentifier) &&
               canonicallyEqual(a.displayName, b.displayName) && a.category == b.category &&
               a.dictationCount == b.dictationCount && a.share == b.share;
    }
};

} // namespace quillotte
