#pragma once

#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Support/Enumeration.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillotte {

// The coded form of an enumeration with text raw values: one string, its raw
// value (RetentionPreset, TextSizePreference, SpeechServingPlan).
template <class E>
nlohmann::ordered_json encodeRawValue(E value) {
    return std::string(rawValue(value));
}

// Exactly one of the raw values, case-sensitive: any other string is
// dataCorrupted, anything but a string (null too) typeMismatch. `typeName`
// names the type in the description ("RetentionPreset").
template <class E>
[[nodiscard]] tl::expected<E, DecodingError> decodeRawValue(const nlohmann::ordered_json& json,
                                                            std::string_view typeName,
                                                            std::vector<std::string> codingPath = {}) {
    using Kind = DecodingError::Kind;
    if (!json.is_string())
        return tl::unexpected(
            DecodingError{Kind::typeMismatch, std::move(codingPath),
                          std::string("Expected to decode String but found ") + json.type_name() + " instead."});
    const auto& raw = json.get_ref<const std::string&>();
    if (const auto value = fromRawValue<E>(std::string_view(raw))) return *value;
    return tl::unexpected(
        DecodingError{Kind::dataCorrupted, std::move(codingPath),
                      "Cannot initialize " + std::string(typeName) + " from invalid String value " + raw});
}

} // namespace quillotte
