/*
 * Writes an origin as its raw string and reads it back, checking first the JSON type and then the
 * value.
 */
#include "DictationData/Records/MishearingOriginCoding.h"

namespace quillotte {

nlohmann::ordered_json encodeMishearingOrigin(MishearingOrigin origin) { return std::string(rawValue(origin)); }

tl::expected<MishearingOrigin, DecodingError> decodeMishearingOrigin(const nlohmann::ordered_json& json,
                                                                     std::vector<std::string> codingPath) {
    using Kind = DecodingError::Kind;
    if (!json.is_string())
        return tl::unexpected(
            DecodingError{Kind::typeMismatch, std::move(codingPath),
                          std::string("Expected to decode String but found ") + json.type_name() + " instead."});
    // get_ref throws when the value is no string, so the type check has to come first. The
    // reference points into json and copies nothing.
    const auto& raw = json.get_ref<const std::string&>();
    if (const auto origin = fromRawValue<MishearingOrigin>(raw)) return *origin;
    return tl::unexpected(DecodingError{Kind::dataCorrupted, std::move(codingPath),
                                        "Cannot initialize MishearingOrigin from invalid String value " + raw});
}

} // namespace quillotte
