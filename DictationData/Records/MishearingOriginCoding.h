#pragma once

#include "DictationData/Records/MishearingOrigin.h"

#include "DictationCore/Support/DecodingError.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <string>
#include <vector>

namespace quillotte {

// An origin is encoded as one string, its raw value ("minedFromHistory").
nlohmann::ordered_json encodeMishearingOrigin(MishearingOrigin origin);
// Exactly the two raw values, case-sensitive: any other string is
// dataCorrupted, anything but a string (null too) typeMismatch.
[[nodiscard]] tl::expected<MishearingOrigin, DecodingError>
decodeMishearingOrigin(const nlohmann::ordered_json& json, std::vector<std::string> codingPath = {});

} // namespace quillotte
