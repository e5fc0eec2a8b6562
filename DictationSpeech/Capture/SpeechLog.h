#pragma once

#include "Platform/Log/Signposter.h"

#include <string_view>

namespace quillotte {

// The process-wide latency signposter of the speech side (category
// "Latency"), made on first use.
namespace SpeechLog {
inline constexpr std::string_view subsystem = "com.zop.quillotte";
inline constexpr std::string_view category = "Latency";
const platform::Signposter& signposter();
} // namespace SpeechLog

} // namespace quillotte
