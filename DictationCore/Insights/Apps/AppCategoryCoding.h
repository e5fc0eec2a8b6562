#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Support/DecodingError.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <string>
#include <vector>

namespace quillotte {

// A writing kind is encoded as one string, its raw value ("codeAndTerminal").
nlohmann::ordered_json encodeAppCategory(AppCategory category);
// Exactly the six raw values, case-sensitive: any other string is
// dataCorrupted, anything but a string (null too) typeMismatch.
[[nodiscard]] tl::expected<AppCategory, DecodingError> decodeAppCategory(const nlohmann::ordered_json& json,
                                                                         std::vector<std::string> codingPath = {});

} // namespace quillotte
