#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/Uuid.h"

#include <string>

namespace quillotte {

// One example kept with a learned rule: the changed stretch before and after,
// with up to six words on each side.
struct LearnedRuleExampleRecord {
    Uuid identifier;
    std::string beforeSpan;
    std::string afterSpan;
    std::string leadingContext;
    std::string trailingContext;
    Date capturedAt;

    const Uuid& id() const { return identifier; }

    friend bool operator==(const LearnedRuleExampleRecord& a, const LearnedRuleExampleRecord& b);
};

} // namespace quillotte
