#pragma once

#include <cstdint>
#include <string>

namespace quillotte {

// The texts of the voice score's share card, filled with its numbers.
namespace ShareStrings {

// The teach text "score.card.caption" ("of <soundCount> sounds"): the
// caption under the card's figure.
std::string voiceCaption(std::int64_t soundCount);
// "<levels> of <levelCount> levels · <words> words added · <pairs> pairs fixed",
// with "word" and "pair" for a count of one.
std::string voiceFacts(std::int64_t levels, std::int64_t levelCount, std::int64_t words, std::int64_t pairs);
// "Voice score card. <sounds> of <soundCount> sounds heard, <levels> of
// <levelCount> levels done, <words> words, <pairs> pairs.", with "word" and
// "pair" for a count of one: the card as a screen reader speaks it.
std::string voiceAccessibilityText(std::int64_t sounds, std::int64_t soundCount, std::int64_t levels,
                                   std::int64_t levelCount, std::int64_t words, std::int64_t pairs);

} // namespace ShareStrings

} // namespace quillotte
