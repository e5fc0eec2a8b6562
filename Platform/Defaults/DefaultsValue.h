#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte::platform {

// A stored user default: one of four kinds, kept apart (an int 1 is no bool
// true, an int 3 no double 3.0).
using DefaultsValue = std::variant<bool, std::int64_t, double, std::string>;

// "bool", "int", "double" or "string": also the tag of the kind on disk.
std::string_view defaultsValueKindName(const DefaultsValue& value);

} // namespace quillotte::platform

namespace quillotte::platform {

// Keys and string values must be valid UTF-8 (no overlong forms, no
// surrogates) to be stored.
bool isValidDefaultsText(std::string_view text);

} // namespace quillotte::platform
