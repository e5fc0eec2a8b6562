/*
 * Turns dates and identifiers into JSON values and back for the coded records. Reading by key
 * first fetches the member and then hands its value to decodeValue, which can also be called
 * alone. Failures come back as a DecodingError carrying a coding path, and the caller's coding
 * decides which JSON type a date must have.
 */
#include "DictationData/Records/RecordDates.h"

#include "DictationCore/Calendar/InternetDateTime.h"
#include "DictationCore/Personalization/JsonFields.h"

namespace quillotte::RecordDates {

nlohmann::ordered_json encode(Date date, RecordDateCoding coding) {
    // The text form holds whole seconds, so a fraction of a second is lost here; the number below
    // keeps it.
    if (coding == RecordDateCoding::iso8601) return internetDateTime(date);
    return date.secondsSinceReferenceDate;
}

tl::expected<Date, DecodingError> decodeValue(const nlohmann::ordered_json& value, const std::vector<std::string>& at,
                                              RecordDateCoding coding) {
    if (coding == RecordDateCoding::iso8601) {
        if (!value.is_string())
            return tl::unexpected(DecodingError{DecodingError::Kind::typeMismatch, at,
                                                "Expected to decode String but found another type instead."});
        auto parsed = parseInternetDateTime(value.get_ref<const std::string&>());
        if (!parsed)
            return tl::unexpected(
                DecodingError{DecodingError::Kind::dataCorrupted, at, "Expected date string to be ISO8601-formatted."});
        return *parsed;
    }
    // is_number holds for integers as well as floating-point values, so 0 and 0.0 both read as
    // 2001-01-01T00:00:00Z.
    if (!value.is_number())
        return tl::unexpected(DecodingError{DecodingError::Kind::typeMismatch, at,
                                            "Expected to decode Double but found another type instead."});
    return Date{value.get<double>()};
}

tl::expected<Date, DecodingError> decode(const nlohmann::ordered_json& object, std::string_view key,
                                         const std::vector<std::string>& path, RecordDateCoding coding) {
    auto member = JsonFields::member(object, key, path);
    if (!member) return tl::unexpected(member.error());
    // The lookup takes the object's path, while errors about the value need the key at the end: an
    // empty path and "createdAt" give ["createdAt"].
    std::vector<std::string> at = path;
    at.emplace_back(key);
    return decodeValue(**member, at, coding);
}

tl::expected<Uuid, DecodingError> decodeUuid(const nlohmann::ordered_json& object, std::string_view key,
                                             const std::vector<std::string>& path) {
    auto text = JsonFields::string(object, key, path);
    if (!text) return tl::unexpected(text.error());
    // A missing key or a value that is no string has already returned above, so dataCorrupted here
    // means a string that does not parse as a UUID.
    auto parsed = Uuid::fromString(*text);
    if (!parsed) {
        std::vector<std::string> at = path;
        at.emplace_back(key);
        return tl::unexpected(DecodingError{DecodingError::Kind::dataCorrupted, at,
                                            "Attempted to decode UUID from invalid UUID string."});
    }
    return *parsed;
}

} // namespace quillotte::RecordDates
