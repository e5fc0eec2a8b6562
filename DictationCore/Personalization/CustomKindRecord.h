#pragma once

#include "DictationCore/Support/Uuid.h"

#include <chrono>
#include <string>
#include <vector>

namespace quillotte {

// One of the user's own writing kinds as the personalization store keeps it.
struct CustomKindRecord {
    Uuid identifier;
    std::string name;
    // The base built-in kind's raw name; anything else means none.
    std::string markCategoryRawValue;
    std::string initialLetter;
    std::vector<std::string> rules;
    int sortOrder = 0;
    bool isEnabled = true;
    std::chrono::system_clock::time_point createdAt;
    std::chrono::system_clock::time_point modifiedAt;

    // The letter drawn in the kind's mark: the first character of the trimmed
    // initial letter, else of the trimmed name, upper-cased; "·" when both
    // are empty.
    std::string normalizedInitialLetter() const;

    friend bool operator==(const CustomKindRecord&, const CustomKindRecord&) = default;
};

} // namespace quillotte
