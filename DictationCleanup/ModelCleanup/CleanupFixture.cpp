/*
 * Writes one evaluation case as a JSON object and reads it back, and defines when two cases are
 * equal. decode stops at the first problem and returns it as a DecodingError, so a partly filled
 * fixture never reaches the caller.
 */
#include "DictationCleanup/ModelCleanup/CleanupFixture.h"

#include "DictationCore/Personalization/JsonFields.h"

namespace quillotte {

nlohmann::ordered_json CleanupFixture::encoded() const {
    // ordered_json keeps insertion order, so the order of these assignments is the key order in
    // the output.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["category"] = category;
    json["profile"] = std::string(rawValue(profile));
    json["raw"] = raw;
    json["expected"] = expected;
    json["why"] = why;
    json["dictionaryTerms"] = dictionaryTerms;
    return json;
}

tl::expected<CleanupFixture, DecodingError> CleanupFixture::decode(const nlohmann::ordered_json& json) {
    const std::vector<std::string> path;
    if (auto ok = JsonFields::requireObject(json, path); !ok) return tl::unexpected(ok.error());
    CleanupFixture fixture;
    struct Text {
        const char* key;
        std::string* into;
    };
    std::string profileText;
    // Each entry pairs a key with the string it fills, and the list order decides which bad key is
    // reported first. The profile goes to a separate string because it must still be turned into
    // an AppCategory; category stays free text.
    for (const Text& field : {Text{"id", &fixture.id}, Text{"category", &fixture.category}, Text{"profile", &profileText},
                              Text{"raw", &fixture.raw}, Text{"expected", &fixture.expected}, Text{"why", &fixture.why}}) {
        tl::expected<std::string, DecodingError> value = JsonFields::string(json, field.key, path);
        if (!value) return tl::unexpected(value.error());
        *field.into = std::move(*value);
    }
    const std::optional<AppCategory> profile = fromRawValue<AppCategory>(profileText);
    if (!profile)
        return tl::unexpected(DecodingError{DecodingError::Kind::dataCorrupted, {"profile"},
                                            "Cannot initialize AppCategory from invalid String value " + profileText});
    fixture.profile = *profile;
    tl::expected<const nlohmann::ordered_json*, DecodingError> terms = JsonFields::member(json, "dictionaryTerms", path);
    if (!terms) return tl::unexpected(terms.error());
    // An empty array is accepted and gives no terms, which is also what encoded() writes for an
    // empty list.
    if (!(*terms)->is_array())
        return tl::unexpected(
            DecodingError{DecodingError::Kind::typeMismatch, {"dictionaryTerms"}, "Expected to decode Array but found another value."});
    for (std::size_t i = 0; i < (*terms)->size(); ++i) {
        const nlohmann::ordered_json& term = (**terms)[i];
        // The error path names the position counted from zero: a number as second term is reported
        // at "dictionaryTerms", "Index 1".
        if (!term.is_string())
            return tl::unexpected(DecodingError{DecodingError::Kind::typeMismatch,
                                                {"dictionaryTerms", "Index " + std::to_string(i)},
                                                "Expected to decode String but found another value."});
        fixture.dictionaryTerms.push_back(term.get<std::string>());
    }
    return fixture;
}

// Text is compared through canonicallyEqual, not with ==. The term counts must match before the
// loop may index both lists, and the order of the terms matters.
bool operator==(const CleanupFixture& a, const CleanupFixture& b) {
    if (!canonicallyEqual(a.id, b.id) || !canonicallyEqual(a.category, b.category) || a.profile != b.profile ||
        !canonicallyEqual(a.raw, b.raw) || !canonicallyEqual(a.expected, b.expected) || !canonicallyEqual(a.why, b.why) ||
        a.dictionaryTerms.size() != b.dictionaryTerms.size())
        return false;
    for (std::size_t i = 0; i < a.dictionaryTerms.size(); ++i)
        if (!canonicallyEqual(a.dictionaryTerms[i], b.dictionaryTerms[i])) return false;
    return true;
}

} // namespace quillotte
