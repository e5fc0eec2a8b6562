/*
 * Builds a voice score by counting the finished levels and holding each number within its limits,
 * so a score made here is in range whatever counts come in. `current` gathers the counts and
 * leaves the clamping and the name cleaning to `make`.
 */
#include "DictationCore/Teach/VoiceScore.h"

#include "DictationCore/Teach/VoiceCode.h"
#include "DictationCore/Teach/VoiceSets.h"

#include <algorithm>

namespace quillotte {

VoiceScore VoiceScore::make(std::int64_t sounds, std::int64_t levels, std::int64_t words, std::int64_t pairs,
                            std::string_view firstName) {
    return VoiceScore{std::clamp<std::int64_t>(sounds, 0, soundLimit), std::clamp<std::int64_t>(levels, 0, levelLimit),
                      std::clamp<std::int64_t>(words, 0, countLimit), std::clamp<std::int64_t>(pairs, 0, countLimit),
                      VoiceCode::cleanFirstName(firstName)};
}

VoiceScore VoiceScore::current(const TeachPathState& path, const SoundCoverage& coverage, std::int64_t words,
                               std::int64_t pairs, std::string_view firstName) {
    std::int64_t levels = 0;
    // Levels count from 1, so the bound is inclusive and the last level is asked too.
    for (std::int64_t level = 1; level <= VoiceSets::levelCount; ++level)
        if (path.isLevelDone(level)) ++levels;
    return make(coverage.coveredCount(), levels, words, pairs, firstName);
}

} // namespace quillotte
