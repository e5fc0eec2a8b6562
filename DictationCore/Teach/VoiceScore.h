#pragma once

#include "DictationCore/Teach/SoundCoverage.h"
#include "DictationCore/Teach/TeachPathState.h"
#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <string>

namespace quillotte {

// The score of the voice-training course: four numbers and an optional first
// name, the whole content of the shareable code. Made through the two
// factories, every number is within its range and the name is clean.
struct VoiceScore {
    static constexpr std::int64_t soundLimit = 39;
    static constexpr std::int64_t levelLimit = 60;
    static constexpr std::int64_t countLimit = 100000;
    static constexpr std::int64_t firstNameLimit = 12;

    std::int64_t sounds = 0;
    std::int64_t levels = 0;
    std::int64_t words = 0;
    std::int64_t pairs = 0;
    // Empty: no name.
    std::string firstName;

    // Each number held within its range, the name cleaned.
    static VoiceScore make(std::int64_t sounds, std::int64_t levels, std::int64_t words, std::int64_t pairs,
                           std::string_view firstName);
    // The course's score now: covered sounds, done levels, and the caller's
    // counts of words added and pairs fixed.
    static VoiceScore current(const TeachPathState& path, const SoundCoverage& coverage, std::int64_t words,
                              std::int64_t pairs, std::string_view firstName);

    friend bool operator==(const VoiceScore& a, const VoiceScore& b) {
        return a.sounds == b.sounds && a.levels == b.levels && a.words == b.words && a.pairs == b.pairs &&
               canonicallyEqual(a.firstName, b.firstName);
    }
};

// Whether the preflight screen comes before a recording: once per run of the
// application, while the setting is on. In memory only.
struct TeachPreflightGate {
    bool hasShownThisRun = false;

    bool shouldShow(bool isEnabled) const { return isEnabled && !hasShownThisRun; }
    void markShown() { hasShownThisRun = true; }

    friend bool operator==(const TeachPreflightGate&, const TeachPreflightGate&) = default;
};

} // namespace quillotte
