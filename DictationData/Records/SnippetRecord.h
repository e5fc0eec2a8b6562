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

// One snippet as it leaves the personalization store.
struct SnippetRecord {
    Uuid identifier;
    std::string trigger;
    std::string expansion;
    bool isEnabled = true;
    std::int64_t usageCount = 0;
    Date createdAt;
    Date modifiedAt;

    const Uuid& id() const { return identifier; }

    // Keys are the field names, in declaration order, all required on reading.
    nlohmann::ordered_json encoded(RecordDateCoding dates = RecordDateCoding::referenceSeconds) const;
    [[nodiscard]] static tl::expected<SnippetRecord, DecodingError> decoded(
        const nlohmann::ordered_json& json, RecordDateCoding dates = RecordDateCoding::referenceSeconds);

    friend bool operator==(const SnippetRecord& a, const SnippetRecord& b);
};

} // namespace quillotte
