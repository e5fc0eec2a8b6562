#pragma once

#include <string_view>

namespace quillotte {

// The well-known codes of SpeechEngineError::failed.
namespace SpeechEngineFailureCode {
// A model that is installed but does not load.
inline constexpr std::string_view modelWouldNotLoad = "modelWouldNotLoad";
} // namespace SpeechEngineFailureCode

} // namespace quillotte
