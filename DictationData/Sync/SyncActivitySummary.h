#pragma once

#include "DictationCore/Calendar/Date.h"

#include <optional>
#include <string>

namespace quillotte {

struct SyncActivityState;

// What the status line needs to know of the mirror's activity.
struct SyncActivitySummary {
    bool isSyncing = false;
    std::optional<Date> lastSuccess;
    std::optional<std::string> lastFailure;

    static const SyncActivitySummary& idle();
    static SyncActivitySummary of(const SyncActivityState& state);

    friend bool operator==(const SyncActivitySummary&, const SyncActivitySummary&) = default;
};

} // namespace quillotte
