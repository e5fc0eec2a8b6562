#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillotte {

// How many rows of each synced kind there are, said under the status line.
struct SyncedRecordCounts {
    std::int64_t dictations = 0;
    std::int64_t dictionaryTerms = 0;
    std::int64_t snippets = 0;
    std::int64_t learnedRules = 0;

    std::int64_t total() const { return dictations + dictionaryTerms + snippets + learnedRules; }
    // "What syncs: 12 dictations, 3 dictionary words, 1 snippet and 0 learned
    // rules.", the counts grouped for `locale`.
    std::string sentence(std::string_view locale) const;

    friend bool operator==(const SyncedRecordCounts&, const SyncedRecordCounts&) = default;
};

} // namespace quillotte
