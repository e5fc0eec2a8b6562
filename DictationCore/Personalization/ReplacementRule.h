#pragma once

#include "DictationCore/Support/Uuid.h"

#include <cstddef>
#include <functional>
#include <string>

namespace quillotte {

// One personal dictionary replacement: where the recogniser writes `match`
// (one or more words), `replacement` is written instead, verbatim.
struct ReplacementRule {
    Uuid id;
    std::string match;
    std::string replacement;
    // A disabled rule is ignored everywhere, also when protecting words from
    // fuzzy replacement.
    bool isEnabled = true;
    // The rule may also replace near misses; only one-word matches take part.
    bool allowsFuzzyMatch = false;

    friend bool operator==(const ReplacementRule& a, const ReplacementRule& b);
};

} // namespace quillotte

template <>
struct std::hash<quillotte::ReplacementRule> {
    std::size_t operator()(const quillotte::ReplacementRule& r) const noexcept;
};
