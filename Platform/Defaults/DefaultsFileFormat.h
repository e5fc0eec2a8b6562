#pragma once

#include "Platform/Defaults/DefaultsValue.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace quillotte::platform {

// The on-disk form of the defaults file:
//
//   {
//     "version": 1,
//     "values": {
//       "dictation.sound.enabled": {"bool": true},
//       "dictation.trigger.holdThresholdMilliseconds": {"int": 275},
//       "dictation.sound.volume": {"double": 0.5},
//       "dictation.engine.speech": {"string": "rule-based"}
//     }
//   }
//
// Each value is an object with one key, its kind, so kinds survive a round
// trip (JSON alone cannot tell 3 from 3.0). A double that is not finite is
// written as the string "nan", "inf" or "-inf". Keys are written in byte order.
struct DefaultsFileContents {
    std::map<std::string, DefaultsValue, std::less<>> values;
    // Entries of a form this version does not read (hand-edited, or a kind a
    // later version added): their JSON text exactly as in the file, written
    // back unchanged (a number JSON libraries would round stays as it was).
    std::map<std::string, std::string, std::less<>> unreadable;
};

std::string encodeDefaultsFile(const DefaultsFileContents& contents);

// Fails, with a short reason, when the text is not JSON or not of the shape
// above; a single entry of an unknown form does not fail the file.
tl::expected<DefaultsFileContents, std::string> decodeDefaultsFile(std::string_view text);

} // namespace quillotte::platform
