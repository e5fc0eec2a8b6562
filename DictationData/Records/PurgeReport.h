#pragma once

#include <cstdint>

namespace quillotte {

// What applying the history retention removed.
struct PurgeReport {
    std::int64_t deletedRecords = 0;
    // Rows kept for the statistics with their texts cleared.
    std::int64_t clearedTextRecords = 0;
    std::int64_t deletedAudioClips = 0;

    bool isEmpty() const { return deletedRecords == 0 && clearedTextRecords == 0 && deletedAudioClips == 0; }

    friend bool operator==(const PurgeReport&, const PurgeReport&) = default;
};

} // namespace quillotte
