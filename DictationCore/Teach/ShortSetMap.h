#pragma once

#include "DictationCore/Teach/SoundMap.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace quillotte {

// The sound map of one set with what became of each of its sentences,
// counted over the latest take of each sentence.
struct ShortSetMap {
    SoundMap map;
    std::int64_t sentenceCount = 0;
    std::map<std::int64_t, double> peaks;
    std::map<std::int64_t, TeachOutcome> outcomes;
    // Kept takes with words whose transcript lacks a reference word.
    std::set<std::int64_t> misses;
    // Kept takes whose transcript is blank.
    std::set<std::int64_t> unread;
    Date takenOn;

    std::int64_t keptCount() const;
    std::int64_t skippedCount() const;

    // The latest take per sentence id (a later-listed take wins unless the
    // one already chosen is strictly newer), earliest first.
    static std::vector<TeachTake> latestTakes(const std::vector<TeachTake>& takes);
    // None without takes. A take whose sentence is not in the list keeps its
    // own sentence index.
    static std::optional<ShortSetMap> build(const std::vector<TeachTake>& takes,
                                            const std::vector<VoiceSentence>& sentences);

    friend bool operator==(const ShortSetMap&, const ShortSetMap&) = default;
};

} // namespace quillotte
