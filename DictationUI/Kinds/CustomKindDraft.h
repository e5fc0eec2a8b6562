#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Personalization/CustomKindRecord.h"
#include "DictationCore/Support/Uuid.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The editable copy of a kind of the user's own: blank for a new kind, or
// copied from a stored one. The name is kept as typed; the store trims it.
struct CustomKindDraft {
    std::optional<Uuid> identifier;
    std::string name;
    std::optional<AppCategory> markCategory;
    std::string initialLetter;
    std::vector<std::string> rules;
    bool isEnabled = true;

    static CustomKindDraft blank() { return {}; }
    // A raw value that names no kind gives no mark category.
    static CustomKindDraft from(const CustomKindRecord& record);

    friend bool operator==(const CustomKindDraft&, const CustomKindDraft&) = default;
};

} // namespace quillotte
