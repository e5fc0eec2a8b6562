#pragma once

#include <cstdint>

namespace quillotte {

// The fixed sizes the personalization features share. Lengths count
// user-perceived characters.
namespace PersonalizationLimits {

// Longest personal dictionary term.
inline constexpr std::int64_t termLengthLimit = 60;
// Longest snippet trigger.
inline constexpr std::int64_t triggerLengthLimit = 60;
// Longest snippet expansion.
inline constexpr std::int64_t expansionLengthLimit = 4000;
// Most estimated tokens of the speaker profile block.
inline constexpr std::int64_t speakerProfileTokenLimit = 120;
// Most words of a dictionary term that mishearing mining considers.
inline constexpr std::int64_t termWordLimit = 4;
// How many of the most recent dictations one mining run reads.
inline constexpr std::int64_t miningHistoryLimit = 200;
// Most mishearing suggestions one mining run keeps.
inline constexpr std::int64_t miningSuggestionLimit = 5;
// Least growth of the history, in dictations, between two automatic mining runs.
inline constexpr std::int64_t miningInterval = 20;

} // namespace PersonalizationLimits
} // namespace quillotte
