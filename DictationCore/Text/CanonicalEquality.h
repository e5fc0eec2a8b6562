#pragma once

#include "DictationCore/Text/Normalization.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Canonical equality of the text fields value types hold besides plain text:
// an absent text equals only an absent text; lists compare element by element.
inline bool canonicallyEqualOptional(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || canonicallyEqual(*a, *b);
}

inline bool canonicallyEqualList(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const std::string& x, const std::string& y) { return canonicallyEqual(x, y); });
}

} // namespace quillotte
