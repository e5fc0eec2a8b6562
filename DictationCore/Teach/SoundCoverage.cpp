#include "DictationCore/Teach/SoundCoverage.h"

#include "DictationCore/Teach/VoiceSounds.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Words/WordDiff.h"

#include <algorithm>

namespace quillotte {

SoundCoverage::SoundCoverage(const std::vector<TeachTake>& takes, const SentencesByID& sentences) {
    for (const TeachTake& take : takes) {
        if (take.outcome != TeachOutcome::kept) continue;
        const auto found = sentences.find(take.sentenceID);
        if (found == sentences.end() || !isReadWellEnough(take, found->second)) continue;
        for (const std::string& sound : found->second.sounds) counts[sound] += 1;
    }
}

bool SoundCoverage::isReadWellEnough(const TeachTake& take, const VoiceSentence& sentence) {
    if (trimmingWhiteSpaceAndNewlines(take.hypothesis).empty()) return false;
    if (sentence.isPrompt) return true;
    const WordDiffResult diff = WordDiff::diff(take.hypothesis, take.reference);
    const auto landed = std::count_if(diff.pieces.begin(), diff.pieces.end(),
                                      [](const WordDiffPiece& p) { return p.change == WordDiffPiece::Change::kept; });
    const auto said = landed + diff.addedCount;
    return said > 0 && static_cast<double>(landed) >= readWellShare * static_cast<double>(said);
}

std::set<std::string, CanonicalLess> SoundCoverage::coveredSounds() const {
    std::set<std::string, CanonicalLess> covered;
    for (const auto& [sound, count] : counts)
        if (count >= hearingsToCover) covered.insert(sound);
    return covered;
}

std::int64_t SoundCoverage::coveredCount() const { return static_cast<std::int64_t>(coveredSounds().size()); }

bool SoundCoverage::isComplete() const { return coveredCount() >= VoiceSounds::count; }

} // namespace quillotte
