#pragma once

#include <cstdint>

namespace quillotte {

// What an import of dictations did: rows recorded, rows left out because a
// dictation with the same identifier was already stored, and rows left out
// because they hold what no dictation can (a duration below zero or longer
// than ImportedDictation::longestDurationMilliseconds).
struct HistoryImportReport {
    std::int64_t imported = 0;
    std::int64_t skipped = 0;
    std::int64_t refused = 0;

    friend bool operator==(const HistoryImportReport&, const HistoryImportReport&) = default;
};

} // namespace quillotte
