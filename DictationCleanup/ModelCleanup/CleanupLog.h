#pragma once

#include "Platform/Log/Logger.h"

namespace quillotte {

// The log of the language-model clean-up.
inline platform::Logger cleanupLogger() { return platform::Logger("AppleCleanup"); }

} // namespace quillotte
