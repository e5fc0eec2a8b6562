/*
 * Reduces the takes of one set to the latest per sentence and records, by sentence index, how each
 * went. The reduced list comes out in time order, which the set's date depends on, and the same
 * list feeds the sound map, so both views rest on the same takes.
 */
#include "DictationCore/Teach/ShortSetMap.h"

#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Trimming.h"

#include <algorithm>

namespace quillotte {

// Counts sentence indexes, not takes: a sentence read three times adds at most one.
std::int64_t ShortSetMap::keptCount() const {
    return std::count_if(outcomes.begin(), outcomes.end(), [](const auto& e) { return e.second == TeachOutcome::kept; });
}

std::int64_t ShortSetMap::skippedCount() const {
    return std::count_if(outcomes.begin(), outcomes.end(),
                         [](const auto& e) { return e.second == TeachOutcome::skipped; });
}

std::vector<TeachTake> ShortSetMap::latestTakes(const std::vector<TeachTake>& takes) {
    // Maps a sentence id to its place in latest, so a newer take replaces the older one without a
    // search.
    std::map<std::string, std::size_t, CanonicalLess> slot;
    std::vector<TeachTake> latest;
    for (const TeachTake& take : takes) {
        const auto found = slot.find(take.sentenceID);
        if (found == slot.end()) {
            slot.emplace(take.sentenceID, latest.size());
            latest.push_back(take);
        } else if (!(latest[found->second].recordedAt > take.recordedAt)) {
            latest[found->second] = take;
        }
    }
    std::stable_sort(latest.begin(), latest.end(),
                     [](const TeachTake& a, const TeachTake& b) { return a.recordedAt < b.recordedAt; });
    return latest;
}

std::optional<ShortSetMap> ShortSetMap::build(const std::vector<TeachTake>& takes,
                                              const std::vector<VoiceSentence>& sentences) {
    const std::vector<TeachTake> latest = latestTakes(takes);
    if (latest.empty()) return std::nullopt;
    ShortSetMap result;
    result.takenOn = latest.back().recordedAt;
    SentencesByID byID;
    std::map<std::string, std::int64_t, CanonicalLess> indexOf;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        // With a duplicate id the first sentence wins in both maps, so text and index come from
        // the same entry.
        byID.try_emplace(sentences[i].id, sentences[i]);
        indexOf.try_emplace(sentences[i].id, static_cast<std::int64_t>(i));
    }
    for (const TeachTake& take : latest) {
        const auto found = indexOf.find(take.sentenceID);
        const std::int64_t i = found == indexOf.end() ? take.sentenceIndex : found->second;
        result.peaks[i] = take.peakLevel;
        result.outcomes[i] = take.outcome;
        if (take.outcome != TeachOutcome::kept) continue;
        // Blank is tested before the comparison, so a take goes into unread or misses, not both.
        if (trimmingWhiteSpaceAndNewlines(take.hypothesis).empty())
            result.unread.insert(i);
        else if (WordDiff::diff(take.hypothesis, take.reference).addedCount > 0)
            result.misses.insert(i);
    }
    // The 3 is the miss threshold: a sound needs at least three counted misses to become a lead.
    result.map = SoundMap::build(latest, byID, 3);
    // Takes outside the list may carry higher indexes: with 10 listed sentences and a take at
    // index 12, the count is 13, so every recorded index stays below sentenceCount.
    const std::int64_t highest = result.peaks.empty() ? 0 : result.peaks.rbegin()->first + 1;
    result.sentenceCount = std::max(static_cast<std::int64_t>(sentences.size()), highest);
    return result;
}

} // namespace quillotte
