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
// sentence is known and that the recogniser read well enough adds one for
// each entry of the sentence's sounds. A sound is covered at five hearings.
// A take the recogniser mostly misheard proves nothing about its sounds, so
// it does not count, however many were recorded.
struct SoundCoverage {
    static constexpr std::int64_t hearingsToCover = 5;
    // The least share of the reference words a take must land to count.
    static constexpr double readWellShare = 0.5;

    std::map<std::string, std::int64_t, CanonicalLess> counts;

    SoundCoverage() = default;
    SoundCoverage(const std::vector<TeachTake>& takes, const SentencesByID& sentences);

    // A free-speech prompt counts when anything was heard; a sentence when
    // at least readWellShare of its words landed.
    static bool isReadWellEnough(const TeachTake& take, const VoiceSentence& sentence);

    std::set<std::string, CanonicalLess> coveredSounds() const;
    std::int64_t coveredCount() const;
    // Every one of the course's 39 sounds covered.
    bool isComplete() const;

    friend bool operator==(const SoundCoverage&, const SoundCoverage&) = default;
};

} // namespace quillotte
