#pragma once

#include "DictationCore/Insights/Records/Milestone.h"
#include "DictationCore/Teach/VoiceScore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// What a share card shows: a streak, a reached milestone or a voice score,
// and the values the card derives from it.
struct ShareCardContent {
    struct Streak {
        static constexpr std::string_view name = "streak";
        std::int64_t days = 0;
        friend bool operator==(const Streak&, const Streak&) = default;
    };
    struct MilestoneReached {
        static constexpr std::string_view name = "milestone";
        Milestone milestone;
        friend bool operator==(const MilestoneReached&, const MilestoneReached&) = default;
    };
    struct Voice {
        static constexpr std::string_view name = "voice";
        VoiceScore score;
        friend bool operator==(const Voice&, const Voice&) = default;
    };
    std::variant<Streak, MilestoneReached, Voice> value;

    // The number of sounds and of levels the voice training covers.
    static constexpr std::int64_t soundCount = 39;
    static constexpr std::int64_t levelCount = 60;

    static ShareCardContent streak(std::int64_t days) { return {Streak{days}}; }
    static ShareCardContent milestone(Milestone m) { return {MilestoneReached{m}}; }
    static ShareCardContent voice(VoiceScore score) { return {Voice{std::move(score)}}; }

    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    // What tells one share apart from another: "streak-12", "milestone-streak.7",
    // "voice-14.3.220.9" (sounds, levels, words, pairs; the name is no part of it).
    std::string id() const;
    std::int64_t number() const;
    // "day in a row" / "days in a row" / "words dictated" / "of 39 sounds".
    std::string caption() const;
    std::string symbolName() const;
    // 1 for streaks and milestones; min(1, sounds / 39) for a voice score.
    double fraction() const;
    // "3 of 60 levels · 45 words added · 6 pairs fixed" for a voice score.
    std::optional<std::string> facts() const;
    std::string firstName() const;
    std::optional<std::string> voiceCode() const;
    // The number in the locale's grouping and the caption; a voice card's
    // sentence of its score.
    std::string accessibilityText(std::string_view locale) const;

    friend bool operator==(const ShareCardContent&, const ShareCardContent&) = default;
};

} // namespace quillotte
