#pragma once

#include "DictationCore/Teach/TeachTake.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quillotte {

// The deep set's progress, computed afresh from its takes on every query:
// which take of a sentence counts, when a level is done (five sentences
// taken, kept or skipped), which levels are open and when a chapter is done.
struct TeachPathState {
    std::vector<TeachTake> takes;

    // The latest take per sentence index of the level: a later-listed take
    // wins unless the one already chosen was recorded strictly later.
    std::unordered_map<std::int64_t, TeachTake> latestTakes(std::int64_t level) const;
    std::int64_t takenCount(std::int64_t level) const;
    bool isLevelDone(std::int64_t level) const;
    std::int64_t keptTakes(std::int64_t level) const;
    // Exactly five latest takes, all kept.
    bool isLevelAllKept(std::int64_t level) const;
    // The first of indexes 0 to 4 without a latest take.
    std::optional<std::int64_t> firstOpenSentence(std::int64_t level) const;
    // Taken counts of levels 1 to 60 added up.
    std::int64_t totalTaken() const;
    // The first level of 1 to 60 not done; 60 when all are.
    std::int64_t firstUnfinishedLevel() const;
    bool isFirstFortyDone() const;
    // Level 1 (and below) always; then the level before must be done, and
    // from level 41 on every level of 1 to 40 too.
    bool isUnlocked(std::int64_t level) const;
    TileState tileState(std::int64_t level) const;
    bool isChapterDone(std::int64_t chapter) const;
    std::int64_t doneLevelsInChapter(std::int64_t chapter) const;

    void append(TeachTake take) { takes.push_back(std::move(take)); }
    void reset() { takes.clear(); }

    // {"takes": [...]}.
    nlohmann::ordered_json encoded(TakeDateCoding dates) const;
    [[nodiscard]] static tl::expected<TeachPathState, DecodingError> decode(const nlohmann::ordered_json& json,
                                                                          TakeDateCoding dates);

    friend bool operator==(const TeachPathState&, const TeachPathState&) = default;
};

} // namespace quillotte
