#pragma once

#include "DictationCore/Personalization/ReplacementEngine.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace quillotte::Statistics {

// How many words the user corrected after a dictation: the word edits of the
// correction analysis of the inserted against the final text (3 words of
// context). Spans that make one of the personal dictionary's own
// replacements (the same folded before and after, in that direction) are the
// dictionary's doing and do not count; every other span counts the larger of
// its word counts.
std::int64_t wordsCorrected(std::string_view insertedText, std::string_view finalText,
                            std::span<const AppliedReplacement> appliedReplacements);

} // namespace quillotte::Statistics
