#pragma once

#include "DictationCore/Support/DecodingError.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte::JsonFields {

// Required members of a decoded object, with the errors of a missing key or a
// value of another type (a null counts as one). `path` is the coding path to
// the object.
[[nodiscard]] tl::expected<const nlohmann::ordered_json*, DecodingError> member(const nlohmann::ordered_json& object,
                                                                              std::string_view key,
                                                                              const std::vector<std::string>& path);
[[nodiscard]] tl::expected<std::string, DecodingError> string(const nlohmann::ordered_json& object, std::string_view key,
                                                              const std::vector<std::string>& path);
[[nodiscard]] tl::expected<std::int64_t, DecodingError> integer(const nlohmann::ordered_json& object,
                                                                std::string_view key,
                                                                const std::vector<std::string>& path);
// An integer that may also be written with a fraction part of zero or an
// exponent ("3.0", "3e0"); "3.5" is a value of another type.
[[nodiscard]] tl::expected<std::int64_t, DecodingError>
wholeNumber(const nlohmann::ordered_json& object, std::string_view key, const std::vector<std::string>& path);
[[nodiscard]] tl::expected<bool, DecodingError> boolean(const nlohmann::ordered_json& object, std::string_view key,
                                                        const std::vector<std::string>& path);

// The object itself must be a JSON object.
[[nodiscard]] tl::expected<void, DecodingError> requireObject(const nlohmann::ordered_json& value,
                                                              const std::vector<std::string>& path);

} // namespace quillotte::JsonFields
