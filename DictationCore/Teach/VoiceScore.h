#pragma once

#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <string>

namespace quillotte {

// The score of the voice-training course: sounds heard (of 39), levels done
// (of 60), words added and pairs fixed, with an optional first name for the
// share card (empty: none).
struct VoiceScore {
    std::int64_t sounds = 0;
    std::int64_t levels = 0;
    std::int64_t words = 0;
    std::int64_t pairs = 0;
    std::string firstName;

    friend bool operator==(const VoiceScore& a, const VoiceScore& b) {
        return a.sounds == b.sounds && a.levels == b.levels && a.words == b.words && a.pairs == b.pairs &&
               canonicallyEqual(a.firstName, b.firstName);
    }
};

} // namespace quillotte
