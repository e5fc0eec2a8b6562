#pragma once

#include <cstdint>

namespace quillotte {

// What an import of dictations did: rows recorded, rows left out because a
// dictation with the same identifier was already stored, and rows left out
// because a number in them is more than a dictation can hold (a negative
// duration, or one longer than ImportedDictation::longestDuration).
struct HistoryImportReport {
    std::int64_t imported = 0;
    std::int64_t skipped = 0;
    std::int64_t refused = 0;

    friend bool operator==(const HistoryImportReport&, const HistoryImportReport&) = default;
};

} // namespace quillotte
