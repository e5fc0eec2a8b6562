#pragma once

#include <mutex>

namespace quillotte::platform {

// libatspi is not thread-safe: every call into it, from any of our AT-SPI
// classes, holds this one lock.
std::mutex& atspiLock();

} // namespace quillotte::platform
