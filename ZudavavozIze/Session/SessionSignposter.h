#pragma once

#include "Platform/Log/Signposter.h"

namespace quillotte {

// The one signposter, category "Session", through which a dictation's
// intervals are marked. Made on first use and never replaced; any thread.
const platform::Signposter& sessionSignposter();

} // namespace quillotte
