#pragma once

#include <cstdint>

namespace quillotte {

// The bounds of the user's own writing kinds. Characters are user-perceived
// characters.
namespace CustomKindLimits {
// Characters of a name, counted after trimming white space and line breaks.
inline constexpr std::int64_t maximumNameLength = 40;
// Rules one kind keeps; the rules setter drops the rest.
inline constexpr std::int64_t maximumRules = 12;
// Characters of one rule as handed to the save, before trimming.
inline constexpr std::int64_t maximumRuleLength = 200;
// Kinds that may exist; a new one is refused while this many are stored.
inline constexpr std::int64_t maximumKinds = 20;
} // namespace CustomKindLimits

} // namespace quillotte
