/*
 * Derives the mark of a custom kind record, compares records and carries them through JSON. The
 * mark is worked out on demand by CustomKindMark from the stored texts, which themselves stay as
 * they are. decoded reads the members that encoded writes and returns either a complete record or
 * the first error, never a half-filled record.
 */
#include "DictationCore/Personalization/CustomKindRecord.h"

#include "DictationCore/Personalization/CustomKindMark.h"
#include "DictationCore/Personalization/JsonFields.h"
#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Text/Normalization.h"

namespace quillotte {

std::string CustomKindRecord::normalizedInitialLetter() const {
    return CustomKindMark::initialLetterForKind(initialLetter, name);
}

// The key uses the normalized letter, so records with the initial letters a and A and the same
// category share one key.
std::string CustomKindRecord::markKey() const {
    return CustomKindMark::key(markCategoryRawValue, normalizedInitialLetter());
}

// The stored initial letter is compared, not the normalized one: records with a and A differ here
// even though their marks are the same.
bool operator==(const CustomKindRecord& a, const CustomKindRecord& b) {
    return a.identifier == b.identifier && canonicallyEqual(a.name, b.name) &&
           canonicallyEqual(a.markCategoryRawValue, b.markCategoryRawValue) &&
           canonicallyEqual(a.initialLetter, b.initialLetter) && canonicallyEqualList(a.rules, b.rules) &&
           a.sortOrder == b.sortOrder && a.isEnabled == b.isEnabled && a.createdAt == b.createdAt &&
           a.modifiedAt == b.modifiedAt;
}

nlohmann::ordered_json CustomKindRecord::encoded() const {
    // ordered_json keeps the order of insertion, so the order of these assignments is the order of
    // the keys in the output.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["identifier"] = identifier.string();
    json["name"] = name;
    json["markCategoryRawValue"] = markCategoryRawValue;
    json["initialLetter"] = initialLetter;
    json["rules"] = rules;
    json["sortOrder"] = sortOrder;
    json["isEnabled"] = isEnabled;
    json["createdAt"] = createdAt.secondsSinceReferenceDate;
    json["modifiedAt"] = modifiedAt.secondsSinceReferenceDate;
    return json;
}

namespace {

// Reads a date stored as a bare number of seconds. Whole numbers are accepted as well as
// fractions, since is_number covers both and get converts to double.
tl::expected<Date, DecodingError> date(const nlohmann::ordered_json& json, std::string_view key,
                                       const std::vector<std::string>& path) {
    auto member = JsonFields::member(json, key, path);
    if (!member) return tl::unexpected(member.error());
    if (!(*member)->is_number()) {
        // The path is copied and extended by the key, so that the error names the member and not
        // the object around it.
        std::vector<std::string> at = path;
        at.emplace_back(key);
        return tl::unexpected(DecodingError{DecodingError::Kind::typeMismatch, at, "Expected to decode Double but found another type instead."});
    }
    return Date{(*member)->get<double>()};
}

} // namespace

tl::expected<CustomKindRecord, DecodingError> CustomKindRecord::decoded(const nlohmann::ordered_json& json) {
    const std::vector<std::string> path;
    if (auto object = JsonFields::requireObject(json, path); !object) return tl::unexpected(object.error());
    CustomKindRecord record;
    auto identifierText = JsonFields::string(json, "identifier", path);
    if (!identifierText) return tl::unexpected(identifierText.error());
    auto identifierValue = Uuid::fromString(*identifierText);
    if (!identifierValue)
        return tl::unexpected(DecodingError{DecodingError::Kind::dataCorrupted, {"identifier"},
                                            "Attempted to decode UUID from invalid UUID string."});
    record.identifier = *identifierValue;
    // The first pair is spelled out with its full type so that the list's element type can be
    // deduced; the two brace lists after it convert to that type.
    for (auto [key, field] : {std::pair<std::string_view, std::string*>{"name", &record.name},
                              {"markCategoryRawValue", &record.markCategoryRawValue},
                              {"initialLetter", &record.initialLetter}}) {
        auto text = JsonFields::string(json, key, path);
        if (!text) return tl::unexpected(text.error());
        *field = std::move(*text);
    }
    auto rules = JsonFields::member(json, "rules", path);
    if (!rules) return tl::unexpected(rules.error());
    if (!(*rules)->is_array())
        return tl::unexpected(
            DecodingError{DecodingError::Kind::typeMismatch, {"rules"}, "Expected to decode Array<Any> but found another type instead."});
    // One entry that is not a string refuses the whole record. The index becomes part of the path,
    // so a bad third rule is reported at rules, 2. An empty array is valid and gives no rules.
    for (std::size_t i = 0; i < (*rules)->size(); ++i) {
        const auto& rule = (**rules)[i];
        if (!rule.is_string())
            return tl::unexpected(DecodingError{DecodingError::Kind::typeMismatch, {"rules", std::to_string(i)},
                                                "Expected to decode String but found another type instead."});
        record.rules.push_back(rule.get<std::string>());
    }
    auto sortOrder = JsonFields::integer(json, "sortOrder", path);
    if (!sortOrder) return tl::unexpected(sortOrder.error());
    record.sortOrder = *sortOrder;
    auto isEnabled = JsonFields::boolean(json, "isEnabled", path);
    if (!isEnabled) return tl::unexpected(isEnabled.error());
    record.isEnabled = *isEnabled;
    auto createdAt = date(json, "createdAt", path);
    if (!createdAt) return tl::unexpected(createdAt.error());
    record.createdAt = *createdAt;
    auto modifiedAt = date(json, "modifiedAt", path);
    if (!modifiedAt) return tl::unexpected(modifiedAt.error());
    record.modifiedAt = *modifiedAt;
    return record;
}

} // namespace quillotte
