#pragma once

#include <cstdint>

namespace quillotte {

// The largest user-entered texts the personalization store accepts, in
// user-perceived characters, and the context it keeps with a learned
// correction, in words.
namespace SchemaLimits {
inline constexpr std::int64_t maxTermLength = 60;           // a dictionary term; each word of a mishearing
inline constexpr std::int64_t maxTriggerLength = 60;        // a snippet's trigger
inline constexpr std::int64_t maxExpansionLength = 4000;    // a snippet's expansion
inline constexpr std::int64_t maxSpeakerProfileLength = 1200;
inline constexpr std::int64_t exampleContextWords = 6;      // on each side of a learned rule's example
} // namespace SchemaLimits

} // namespace quillotte
