/*
 * Derives what the score screen shows from a score and a typed name, keeping no state, so equal
 * input gives equal output.
 */
#include "DictationUI/Teach/VoiceScoreScreen.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationCore/Teach/VoiceCode.h"

#include <algorithm>

namespace quillotte::VoiceScoreScreen {

namespace {
using Key = TeachStrings::Key;
}

VoiceScore cardScore(const VoiceScore& score, const std::string& firstName) {
    VoiceScore card;
    // A negative number becomes 0 and one above its limit becomes the limit: a count of -3 is
    // shown as 0.
    card.sounds = std::clamp<std::int64_t>(score.sounds, 0, VoiceScore::soundLimit);
    card.levels = std::clamp<std::int64_t>(score.levels, 0, VoiceScore::levelLimit);
    card.words = std::clamp<std::int64_t>(score.words, 0, VoiceScore::countLimit);
    card.pairs = std::clamp<std::int64_t>(score.pairs, 0, VoiceScore::countLimit);
    card.firstName = VoiceCode::cleanFirstName(firstName);
    return card;
}

std::string code(const VoiceScore& score, const std::string& firstName) {
    // Encodes the clamped card score, so code and card carry the same numbers and name.
    return VoiceCode::encode(cardScore(score, firstName));
}

std::string factsLine(const VoiceScore& score) {
    return TeachStrings::fill(Key::scoreCardFacts, {score.levels, VoiceScore::levelLimit, score.words, score.pairs});
}

std::optional<std::string> cleanedName(const std::string& typed) {
    std::string clean = VoiceCode::cleanFirstName(typed);
    // No value tells the caller to leave the field alone.
    if (clean == typed) return std::nullopt;
    return clean;
}

std::string copyTitle(bool didCopy) { return TeachStrings::text(didCopy ? Key::scoreCopied : Key::scoreCopyCode); }

} // namespace quillotte::VoiceScoreScreen
