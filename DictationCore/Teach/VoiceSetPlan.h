#pragma once

#include "DictationCore/Teach/VoiceSets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillotte {

// The deep set's level arithmetic and its whole list of levels: the fixed
// levels of the sets file, then levels 36 to 60 made from the free-speech
// prompts (chapter 8), the adaptive sentences (chapters 9 to 11), the short
// set again (levels 56 to 59) and a last list (level 60). Pure.
struct VoiceSetPlan {
    struct LevelRange {
        std::int64_t first = 0;
        std::int64_t last = 0;
        friend bool operator==(const LevelRange&, const LevelRange&) = default;
    };

    // Made levels always appear, also when they hold no sentences; nothing is
    // sorted or merged, so a fixed level numbered 36 or more stays beside the
    // made one.
    static std::vector<VoiceLevel> levels(const VoiceSets& sets, const std::vector<std::string>& prompts,
                                          const std::vector<VoiceSentence>& adaptive,
                                          const std::vector<VoiceSentence>& last);

    // (level - 1) / 5 + 1, held within 1 to 12.
    static std::int64_t chapter(std::int64_t level);
    // The five level numbers of a chapter; not held within bounds.
    static LevelRange levelsInChapter(std::int64_t chapter);
    // Chapters 9, 10 and 11.
    static bool isAdaptiveChapter(std::int64_t chapter);
};

} // namespace quillotte
