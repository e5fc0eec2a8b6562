#pragma once

#include "DictationCore/Teach/VoiceScore.h"

#include <optional>
#include <string>

namespace quillotte {

// What the score screen shows of a score and the first name being typed:
// the card's numbers (clamped to their bounds, with the cleaned name), the
// code a friend can read, and the facts line (the numbers as they are).
// The size the score screen shows the share card at, against the size it is
// drawn at.
namespace VoiceScoreCard {
inline constexpr double scale = 0.72;
} // namespace VoiceScoreCard

namespace VoiceScoreScreen {

inline constexpr double cardScale = VoiceScoreCard::scale;

VoiceScore cardScore(const VoiceScore& score, const std::string& firstName);
std::string code(const VoiceScore& score, const std::string& firstName);
std::string factsLine(const VoiceScore& score);
// The cleaned name to write back into the field; none when the typed text
// is already clean.
std::optional<std::string> cleanedName(const std::string& typed);
std::string copyTitle(bool didCopy);

} // namespace VoiceScoreScreen

} // namespace quillotte
