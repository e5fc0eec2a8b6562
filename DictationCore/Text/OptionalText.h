#pragma once

#include "DictationCore/Text/Normalization.h"

#include <optional>
#include <string>

namespace quillotte {

// Optional text fields of value types: both absent, or both present and
// canonically equivalent.
inline bool canonicallyEqualOptional(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || canonicallyEqual(*a, *b);
}

} // namespace quillotte
