/*
 * Converts a writing kind to a JSON string and back, reporting bad input as a returned error that
 * carries the caller's coding path.
 */
#include "DictationCore/Insights/Apps/AppCategoryCoding.h"

namespace quillotte {

nlohmann::ordered_json encodeAppCategory(AppCategory category) { return std::string(rawValue(category)); }

tl::expected<AppCategory, DecodingError> decodeAppCategory(const nlohmann::ordered_json& json,
                                                           std::vector<std::string> codingPath) {
    using Kind = DecodingError::Kind;
    // Must come before get_ref, which throws when the value is not a string.
    if (!json.is_string())
        return tl::unexpected(DecodingError{Kind::typeMismatch, std::move(codingPath),
                                            std::string("Expected to decode String but found ") + json.type_name() +
                                                " instead."});
    const auto& raw = json.get_ref<const std::string&>();
    if (const auto category = fromRawValue<AppCategory>(raw)) return *category;
    // The path is moved in two places, but each is a return, so it is moved at most once per call.
    return tl::unexpected(DecodingError{Kind::dataCorrupted, std::move(codingPath),
                                        "Cannot initialize AppCategory from invalid String value " + raw});
}

} // namespace quillotte
