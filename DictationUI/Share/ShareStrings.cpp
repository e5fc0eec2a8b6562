#include "DictationUI/Share/ShareStrings.h"

#include "DictationCore/Text/CountedNoun.h"
#include "DictationUI/Teach/TeachStrings.h"

#include <fmt/format.h>

namespace quillotte {

std::string ShareStrings::voiceCaption(std::int64_t soundCount) {
    return TeachStrings::format(TeachStrings::Key::scoreCardCaption, {soundCount});
}

std::string ShareStrings::voiceFacts(std::int64_t levels, std::int64_t levelCount, std::int64_t words,
                                     std::int64_t pairs) {
    // A count of one takes the singular ("1 word added"), as every count the
    // program writes does.
    return fmt::format("{} of {} levels \u00B7 {} added \u00B7 {} fixed", levels, levelCount,
                       countedNoun(words, "word", "words"), countedNoun(pairs, "pair", "pairs"));
}

std::string ShareStrings::voiceAccessibilityText(std::int64_t sounds, std::int64_t soundCount, std::int64_t levels,
                                                 std::int64_t levelCount, std::int64_t words, std::int64_t pairs) {
    return fmt::format("Voice score card. {} of {} sounds heard, {} of {} levels done, {}, {}.", sounds, soundCount,
                       levels, levelCount, countedNoun(words, "word", "words"), countedNoun(pairs, "pair", "pairs"));
}

} // namespace quillotte
