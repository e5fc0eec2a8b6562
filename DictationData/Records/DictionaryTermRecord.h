#pragma once

#include "DictationData/Records/RecordDateCoding.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Support/Uuid.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <cstdint>
#include <string>

namespace quillotte {

// One dictionary term as it leaves the personalization store.
struct DictionaryTermRecord {
    Uuid identifier;
    // The word or phrase as the user wants it recognised.
    std::string term;
    // What is written instead of the term; empty: the term itself.
    std::string replacement;
    std::string pronunciation;
    bool isStarred = false;
    std::int64_t usageCount = 0;
    // Added by learning rather than typed by the user.
    bool isLearned = false;
    bool isEnabled = true;
    bool allowsFuzzyMatch = true;
    Date createdAt;
    Date modifiedAt;

    const Uuid& id() const { return identifier; }

    // Keys are the field names, in declaration order, all required on reading.
    nlohmann::ordered_json encoded(RecordDateCoding dates = RecordDateCoding::referenceSeconds) const;
    [[nodiscard]] static tl::expected<DictionaryTermRecord, DecodingError> decoded(
        const nlohmann::ordered_json& json, RecordDateCoding dates = RecordDateCoding::referenceSeconds);

    friend bool operator==(const DictionaryTermRecord& a, const DictionaryTermRecord& b);
};

} // namespace quillotte
