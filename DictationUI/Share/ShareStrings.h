#pragma once

#include <cstdint>
#include <string>

namespace quillotte {

// The texts of the voice score's share card, filled with its numbers.
namespace ShareStrings {

// The teach text "score.card.caption" ("of <soundCount> sounds"): the
// caption under the card's figure.
std::string voiceCaption(std::int64_t soundCount);
// The teach text "score.card.facts" ("<levels> of <levelCount> levels ·
// <words> words added · <pairs> pairs fixed"), the numbers bare.
std::string voiceFacts(std::int64_t levels, std::int64_t levelCount, std::int64_t words, std::int64_t pairs);
// The teach text "score.a11y.card" ("Voice score card. <sounds> of
// <soundCount> sounds heard, <levels> of <levelCount> levels done, <words>
// words, <pairs> pairs."): the card as a screen reader speaks it.
std::string voiceAccessibilityText(std::int64_t sounds, std::int64_t soundCount, std::int64_t levels,
                                   std::int64_t levelCount, std::int64_t words, std::int64_t pairs);

} // namespace ShareStrings

} // namespace quillotte
