/*
 * Fills the texts of the voice score's share card by handing TeachStrings::format a text key and a
 * list of numbers; the wording itself is not kept here.
 */
#include "DictationUI/Share/ShareStrings.h"

#include "DictationCore/Teach/TeachStrings.h"

namespace quillotte {

std::string ShareStrings::voiceCaption(std::int64_t soundCount) {
    return TeachStrings::format(TeachStrings::Key::scoreCardCaption, {soundCount});
}

std::string ShareStrings::voiceFacts(std::int64_t levels, std::int64_t levelCount, std::int64_t words,
                                     std::int64_t pairs) {
    // The numbers are matched by position, so this order has to follow the text's: done, total,
    // words, pairs.
    return TeachStrings::format(TeachStrings::Key::scoreCardFacts, {levels, levelCount, words, pairs});
}

std::string ShareStrings::voiceAccessibilityText(std::int64_t sounds, std::int64_t soundCount, std::int64_t levels,
                                                 std::int64_t levelCount, std::int64_t words, std::int64_t pairs) {
    return TeachStrings::format(TeachStrings::Key::scoreAccessibilityCard,
                                {sounds, soundCount, levels, levelCount, words, pairs});
}

} // namespace quillotte
