#pragma once

#include "DictationCore/Support/Duration.h"

#include <string>
#include <string_view>

namespace quillotte {

// The platform-free policy of the live preview shown while the trigger is
// held: its timing constants and how preview text is shortened for display.
namespace LiveTextPreview {

// A re-decode may start at most once per tick; the preview loop ticks each
// time this much new audio has arrived.
inline constexpr Duration timing = seconds(1);
// Seconds of the newest audio each re-decode looks at.
inline constexpr double windowSeconds = 6.0;
// The character limit the coordinator and the pill pass to displayText.
inline constexpr int characterLimit = 200;
inline constexpr double quietOpacity = 0.75;
// Marks text cut at the front (U+2026).
inline constexpr std::string_view ellipsis = "\u2026";
// Accessibility label of the preview text in the pill.
inline constexpr std::string_view heardSoFar = "Heard so far";

// The text trimmed of white space at both ends; past `limit` characters
// (grapheme clusters), its last `limit` characters behind an ellipsis, from
// the first space on so that no partly cut word shows. The answer can be one
// character longer than the limit.
std::string displayText(std::string_view text, int limit);

} // namespace LiveTextPreview

} // namespace quillotte
