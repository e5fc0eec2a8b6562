#pragma once

#include "DictationData/Records/RecordDateCoding.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Support/Uuid.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace quillotte::RecordDates {

nlohmann::ordered_json encode(Date date, RecordDateCoding coding);
// The date under `key` of `object`; `path` is the coding path to the object.
[[nodiscard]] tl::expected<Date, DecodingError> decode(const nlohmann::ordered_json& object, std::string_view key,
                                                      const std::vector<std::string>& path, RecordDateCoding coding);
// The same for a value already taken from its object.
[[nodiscard]] tl::expected<Date, DecodingError> decodeValue(const nlohmann::ordered_json& value,
                                                           const std::vector<std::string>& at, RecordDateCoding coding);
// The identifier under `key`: a UUID's text.
[[nodiscard]] tl::expected<Uuid, DecodingError> decodeUuid(const nlohmann::ordered_json& object, std::string_view key,
                                                          const std::vector<std::string>& path);

} // namespace quillotte::RecordDates
