/*
 * Derives what a share card displays from the one case its variant holds. Methods that differ by
 * case test the streak first, then the milestone, and treat what remains as a voice score. Nothing
 * is cached, so each call reflects the current value.
 */
#include "DictationUI/Share/ShareCardContent.h"

#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Teach/VoiceCode.h"
#include "DictationUI/Share/ShareStrings.h"

#include <algorithm>
#include <string>

namespace quillotte {

namespace {
std::string daysCaption(std::int64_t days) { return days == 1 ? "day in a row" : "days in a row"; }
} // namespace

std::string ShareCardContent::id() const {
    if (const auto* s = getIf<Streak>()) return "streak-" + std::to_string(s->days);
    if (const auto* m = getIf<MilestoneReached>()) return "milestone-" + m->milestone.key();
    // Dereferenced without a null check because only the voice case is left; a fourth variant case
    // would need its own branch before this line, and likewise in number().
    const VoiceScore& score = getIf<Voice>()->score;
    return "voice-" + std::to_string(score.sounds) + "." + std::to_string(score.levels) + "." +
           std::to_string(score.words) + "." + std::to_string(score.pairs);
}

std::int64_t ShareCardContent::number() const {
    if (const auto* s = getIf<Streak>()) return s->days;
    if (const auto* m = getIf<MilestoneReached>()) return m->milestone.value;
    return getIf<Voice>()->score.sounds;
}

std::string ShareCardContent::caption() const {
    if (const auto* s = getIf<Streak>()) return daysCaption(s->days);
    // A milestone that doesn't count words is worded like a streak, so a value of 1 gives the
    // singular.
    if (const auto* m = getIf<MilestoneReached>())
        return m->milestone.kind == Milestone::Kind::words ? "words dictated" : daysCaption(m->milestone.value);
    return ShareStrings::voiceCaption(soundCount);
}

std::string ShareCardContent::symbolName() const {
    if (getIf<Streak>()) return "flame.fill";
    if (const auto* m = getIf<MilestoneReached>())
        return m->milestone.kind == Milestone::Kind::words ? "text.word.spacing" : "flame.fill";
    return "waveform";
}

double ShareCardContent::fraction() const {
    if (const auto* v = getIf<Voice>())
        return std::min(1.0, static_cast<double>(v->score.sounds) / static_cast<double>(soundCount));
    return 1;
}

std::optional<std::string> ShareCardContent::facts() const {
    const auto* v = getIf<Voice>();
    if (!v) return std::nullopt;
    return ShareStrings::voiceFacts(v->score.levels, levelCount, v->score.words, v->score.pairs);
}

std::string ShareCardContent::firstName() const {
    const auto* v = getIf<Voice>();
    // Empty for other cases too, so an empty result doesn't tell whether this is a voice card.
    return v ? v->score.firstName : std::string();
}

std::optional<std::string> ShareCardContent::voiceCode() const {
    const auto* v = getIf<Voice>();
    if (!v) return std::nullopt;
    return VoiceCode::encode(v->score);
}

std::string ShareCardContent::accessibilityText(std::string_view locale) const {
    if (const auto* v = getIf<Voice>())
        return ShareStrings::voiceAccessibilityText(v->score.sounds, soundCount, v->score.levels, levelCount,
                                                    v->score.words, v->score.pairs);
    // A streak of 12 reads "12 days in a row".
    return NumberFormat::grouped(number(), locale) + " " + caption();
}

} // namespace quillotte
