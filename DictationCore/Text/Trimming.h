#pragma once

#include "DictationCore/Text/Utf8.h"

#include <string>
#include <string_view>

// Trimming works on Unicode scalars at both ends, never inside the text. The
// result is well formed (Utf8.h).
namespace quillotte {

// Without the White_Space scalars at both ends: spaces of every kind, tabs and
// line breaks.
std::string trimmingWhiteSpaceAndNewlines(std::string_view text);

// Without the horizontal white space at both ends (general category Zs and
// tabs); line breaks stay.
std::string trimmingHorizontalWhiteSpace(std::string_view text);

// Without the scalars at both ends for which `trimmed` is true.
std::string trimmingScalars(std::string_view text, bool (*trimmed)(UnicodeScalar));

} // namespace quillotte
