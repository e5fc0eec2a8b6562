/*
 * Reads required, typed members out of parsed JSON and turns each failure into a DecodingError
 * with a coding path. The typed readers go through member(), which checks the object and finds the
 * key, and then test the JSON type before converting, so a value of another type becomes an error
 * result and not an exception from the JSON library.
 */
#include "DictationCore/Personalization/JsonFields.h"

#include "DictationCore/Support/JsonNumbers.h"

#include <fmt/format.h>

#include <cmath>

namespace quillotte::JsonFields {
namespace {

using Kind = DecodingError::Kind;

// Takes the path by value, so the key is appended to a copy and the caller's path stays as it was.
std::vector<std::string> extended(std::vector<std::string> path, std::string_view key) {
    path.emplace_back(key);
    return path;
}

tl::unexpected<DecodingError> mismatch(std::vector<std::string> path, std::string_view expected) {
    return tl::unexpected(
        DecodingError{Kind::typeMismatch, std::move(path),
                      fmt::format("Expected to decode {} but found another type instead.", expected)});
}

} // namespace

tl::expected<void, DecodingError> requireObject(const nlohmann::ordered_json& value,
                                                const std::vector<std::string>& path) {
    if (value.is_object()) return {};
    return mismatch(path, "Dictionary<String, Any>");
}

tl::expected<const nlohmann::ordered_json*, DecodingError>
member(const nlohmann::ordered_json& object, std::string_view key, const std::vector<std::string>& path) {
    if (!object.is_object()) return mismatch(path, "Dictionary<String, Any>");
    const auto it = object.find(std::string(key));
    // A missing key is reported at the path of the object, with the key only in the message; a
    // value of the wrong type is reported at the path extended by the key.
    if (it == object.end())
        return tl::unexpected(
            DecodingError{Kind::keyNotFound, path, fmt::format("No value associated with key \"{}\".", key)});
    // Points into `object`, so the result is usable only while that object lives unchanged.
    return &*it;
}

tl::expected<std::string, DecodingError> string(const nlohmann::ordered_json& object, std::string_view key,
                                                const std::vector<std::string>& path) {
    auto value = member(object, key, path);
    if (!value) return tl::unexpected(value.error());
    if (!(*value)->is_string()) return mismatch(extended(path, key), "String");
    return (*value)->get<std::string>();
}

tl::expected<std::int64_t, DecodingError> integer(const nlohmann::ordered_json& object, std::string_view key,
                                                  const std::vector<std::string>& path) {
    auto value = member(object, key, path);
    if (!value) return tl::unexpected(value.error());
    const auto& v = **value;
    // Unsigned values pass this test too, so 9223372036854775808 is left to the conversion below
    // and ends as a range error.
    if (!v.is_number_integer()) return mismatch(extended(path, key), "Int64");
    if (const auto n = JsonNumbers::integer(v)) return *n;
    return tl::unexpected(
        DecodingError{Kind::dataCorrupted, extended(path, key), "Parsed JSON number does not fit in Int64."});
}

tl::expected<std::int64_t, DecodingError> wholeNumber(const nlohmann::ordered_json& object, std::string_view key,
                                                      const std::vector<std::string>& path) {
    auto value = member(object, key, path);
    if (!value) return tl::unexpected(value.error());
    const auto& v = **value;
    if (!v.is_number()) return mismatch(extended(path, key), "Int64");
    if (const auto n = JsonNumbers::integer(v)) return *n;
    // Separates the two failures: 3.5 differs from its truncation 3 and is a type mismatch, while
    // 1e300 equals its truncation and falls through to the range error.
    if (v.is_number_float() && std::isfinite(v.get<double>()) && v.get<double>() != std::trunc(v.get<double>()))
        return mismatch(extended(path, key), "Int64");
    return tl::unexpected(
        DecodingError{Kind::dataCorrupted, extended(path, key), "Parsed JSON number does not fit in Int64."});
}

tl::expected<bool, DecodingError> boolean(const nlohmann::ordered_json& object, std::string_view key,
                                          const std::vector<std::string>& path) {
    auto value = member(object, key, path);
    if (!value) return tl::unexpected(value.error());
    if (!(*value)->is_boolean()) return mismatch(extended(path, key), "Bool");
    return (*value)->get<bool>();
}

} // namespace quillotte::JsonFields
