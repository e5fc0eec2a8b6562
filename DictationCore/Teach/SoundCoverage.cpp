/*
 * Tallies the sounds of the sentences read in kept takes and derives coverage from that tally on
 * each call, so counts is the only state.
 */
#include "DictationCore/Teach/SoundCoverage.h"

#include "DictationCore/Teach/VoiceSounds.h"
#include "DictationCore/Text/Trimming.h"

#include <algorithm>

namespace quillotte {

SoundCoverage::SoundCoverage(const std::vector<TeachTake>& takes, const SentencesByID& sentences) {
    for (const TeachTake& take : takes) {
        if (take.outcome != TeachOutcome::kept) continue;
        const auto found = sentences.find(take.sentenceID);
        // A take in which nothing at all was heard proves no sound: counting it would cover sounds for silence.
        if (found == sentences.end() || trimmingWhiteSpaceAndNewlines(take.hypothesis).empty()) continue;
        // A sound listed twice in a sentence adds two hearings.
        for (const std::string& sound : found->second.sounds) counts[sound] += 1;
    }
}

std::set<std::string, CanonicalLess> SoundCoverage::coveredSounds() const {
    std::set<std::string, CanonicalLess> covered;
    for (const auto& [sound, count] : counts)
        if (count >= hearingsToCover) covered.insert(sound);
    return covered;
}

std::int64_t SoundCoverage::coveredCount() const { return static_cast<std::int64_t>(coveredSounds().size()); }

// Compares only the number of covered sounds, not their names, so it relies on the sentences using
// the course's own sounds.
bool SoundCoverage::isComplete() const { return coveredCount() >= VoiceSounds::count; }

} // namespace quillotte
