#pragma once

#include <cstdint>

namespace quillotte::platform {

// The process's resident memory in bytes (from /proc/self/statm); 0 when it
// cannot be read.
std::uint64_t processPhysicalFootprint();

} // namespace quillotte::platform
