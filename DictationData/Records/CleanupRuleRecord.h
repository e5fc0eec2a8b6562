#pragma once

#include "DictationCore/Support/Uuid.h"

#include <cstdint>
#include <string>

namespace quillotte {

// One stored clean-up rule row as it leaves the store: an own rule
// (builtInKey empty) or the switching off of a built-in rule.
struct CleanupRuleRecord {
    Uuid id;
    std::string subjectKey;
    std::string builtInKey;
    std::string text;
    bool isEnabled = true;
    std::int64_t order = 0;

    bool isOwnRule() const { return builtInKey.empty(); }

    // Texts compare under canonical equivalence.
    friend bool operator==(const CleanupRuleRecord& a, const CleanupRuleRecord& b);
};

} // namespace quillotte
