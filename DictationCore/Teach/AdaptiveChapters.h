#pragma once

#include "DictationCore/Teach/SoundMap.h"
#include "DictationCore/Teach/VoiceSets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillotte {

// Sentences written from what earlier takes showed: chapters 9 ("Your
// words"), 10 ("Your sounds") and 11 ("Your pairs"), 25 each, and a last
// level of the sentences that went worst. Pure.
struct AdaptiveChapters {
    static constexpr std::int64_t sentencesPerChapter = 25;

    // Chapter 9, then 10, then 11. Chapter 9 cycles the further words and
    // the map's missed words through the word templates, each word (by its
    // lower-cased form) at most twice until every distinct word has had two
    // turns; chapter 10 takes the carriers of the map's first three leading
    // sounds (all carriers when none match); chapter 11 the meant words of the
    // pairs in the pair templates (the chapter-9 words in the word templates
    // without pairs). A chapter whose template list is empty has no sentences.
    static std::vector<VoiceSentence> sentences(const SoundMap& map, const std::vector<std::string>& wordTemplates,
                                                const std::vector<VoiceCarriers::SoundCarrier>& soundCarriers,
                                                const std::vector<std::string>& pairTemplates,
                                                const std::vector<std::string>& furtherWords);

    // Up to five sentences of the latest kept takes (levels up to 55, not 36
    // to 40, the short set included): the most missed words first, newer
    // first on a tie; then, to fill up, clean takes from the quietest.
    static std::vector<VoiceSentence> finalLevel(const std::vector<TeachTake>& takes, const SentencesByID& sentences);
};

} // namespace quillotte
