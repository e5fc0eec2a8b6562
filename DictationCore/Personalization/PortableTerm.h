#pragma once

#include <cstdint>
#include <string>

namespace quillotte {

// One dictionary term in an export file.
struct PortableTerm {
    std::string term;
    // What the term is to be written as; empty when none.
    std::string replacement;
    // X-SAMPA symbols separated by spaces; empty when none.
    std::string pronunciation;
    bool isStarred = false;
    bool isEnabled = true;
    // The stored term's learned flag, carried unchanged (JSON form only).
    bool isLearned = false;
    std::int64_t usageCount = 0;

    friend bool operator==(const PortableTerm& a, const PortableTerm& b);
};

} // namespace quillotte
