#pragma once

#include "Platform/Log/Signposter.h"

namespace quillotte {

// The process-wide latency signposter of the speech side (category
// "Latency"), made on first use.
namespace SpeechLog {
const platform::Signposter& signposter();
}

} // namespace quillotte
