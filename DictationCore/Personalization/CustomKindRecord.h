#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Support/Uuid.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// One of the user's own writing kinds as it leaves the store.
struct CustomKindRecord {
    Uuid identifier;
    std::string name;
    // The borrowed built-in kind's raw name; anything else means none.
    std::string markCategoryRawValue;
    std::string initialLetter;
    // Already split, trimmed and without empty entries.
    std::vector<std::string> rules;
    std::int64_t sortOrder = 0;
    bool isEnabled = true;
    Date createdAt;
    Date modifiedAt;

    std::optional<AppCategory> markCategory() const { return appCategoryFromStoredRawValue(markCategoryRawValue); }
    // The letter drawn in the kind's mark: the first character of the initial
    // letter trimmed of spaces and tabs, else of the name, upper-cased; "·"
    // when both are empty.
    std::string normalizedInitialLetter() const;
    // markCategoryRawValue, "/", the letter: equal keys, equal marks.
    std::string markKey() const;

    // Keys "identifier", "name", "markCategoryRawValue", "initialLetter",
    // "rules", "sortOrder", "isEnabled", "createdAt", "modifiedAt", in that
    // order, all required; the identifier as its text, dates as seconds
    // since 2001-01-01.
    nlohmann::ordered_json encoded() const;
    [[nodiscard]] static tl::expected<CustomKindRecord, DecodingError> decoded(const nlohmann::ordered_json& json);

    // Texts compare under canonical equivalence, rules one by one, dates exactly.
    friend bool operator==(const CustomKindRecord& a, const CustomKindRecord& b);
};

} // namespace quillotte
