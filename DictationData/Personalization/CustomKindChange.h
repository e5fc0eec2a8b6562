#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Support/Uuid.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// What a save of a custom writing kind sets.
struct CustomKindChange {
    std::optional<Uuid> identifier; // none: a new kind
    std::string name;
    std::optional<AppCategory> markCategory;
    std::string initialLetter;
    std::vector<std::string> rules;
    bool isEnabled = true;
};

} // namespace quillotte
