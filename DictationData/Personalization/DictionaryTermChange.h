#pragma once

#include "DictationCore/Support/Uuid.h"

#include <optional>
#include <string>

namespace quillotte {

// What a save of a dictionary term sets.
struct DictionaryTermChange {
    std::optional<Uuid> identifier; // none: a new term
    std::string term;
    std::string replacement;
    std::string pronunciation;
    bool isStarred = false;
    bool isLearned = false;
    bool isEnabled = true;
    bool allowsFuzzyMatch = true;
};

} // namespace quillotte
