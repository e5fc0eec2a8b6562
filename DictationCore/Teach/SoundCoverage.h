#pragma once

#include "DictationCore/Teach/TeachTake.h"
#include "DictationCore/Teach/VoiceSentence.h"
#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quillotte {

// How often each speech sound was heard in kept takes: every kept take whose
// sentence is known adds one for each entry of the sentence's sounds, also a
// take the recogniser misheard (the sound map tells those apart). A kept take
// in which nothing was heard at all carries no sound. A sound is covered at
// five hearings.
struct SoundCoverage {
    static constexpr std::int64_t hearingsToCover = 5;

    std::map<std::string, std::int64_t, CanonicalLess> counts;

    SoundCoverage() = default;
    SoundCoverage(const std::vector<TeachTake>& takes, const SentencesByID& sentences);

    std::set<std::string, CanonicalLess> coveredSounds() const;
    std::int64_t coveredCount() const;
    // Every one of the course's 39 sounds covered.
    bool isComplete() const;

    friend bool operator==(const SoundCoverage&, const SoundCoverage&) = default;
};

} // namespace quillotte
