#pragma once

#include "DictationCore/Text/Normalization.h"

#include <optional>
#include <string>

namespace quillotte {

// Text fields of the insights' values compare under canonical equivalence.
inline bool canonicallyEqualOptional(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return canonicallyEqual(std::string_view(*a), std::string_view(*b));
}

} // namespace quillotte
