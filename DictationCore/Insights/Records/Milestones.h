#pragma once

#include "DictationCore/Insights/Records/Milestone.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The two milestone ladders, which reached milestone to celebrate next, and
// the stored list of celebrated ones ("insights.celebratedMilestones": keys
// sorted as text and joined with commas).
namespace Milestones {

inline constexpr std::array<std::int64_t, 7> streakLadder{3, 7, 14, 30, 60, 100, 365};
inline constexpr std::array<std::int64_t, 4> wordLadder{1'000, 10'000, 100'000, 1'000'000};

// The eleven milestones: the streak ladder, then the word ladder.
const std::vector<Milestone>& all();

// Reached by the longest streak (not the current one) and the total words, in the order of all().
std::vector<Milestone> reached(std::int64_t longestStreak, std::int64_t totalWords);
// The highest uncelebrated streak milestone, else the highest uncelebrated words milestone.
std::optional<Milestone> pendingCelebration(std::span<const Milestone> reached, const std::set<std::string>& celebrated);
std::set<std::string> celebratedKeys(std::string_view storedText);
std::string storedText(const std::set<std::string>& keys);
// The stored text with the keys of `milestones` added; keys already there stay.
std::string markCelebrated(std::span<const Milestone> milestones, std::string_view storedText);
// The first rung strictly above the value; none from the top rung on.
std::optional<Milestone> nextStreak(std::int64_t currentStreak);
std::optional<Milestone> nextWords(std::int64_t totalWords);

} // namespace Milestones

} // namespace quillotte
