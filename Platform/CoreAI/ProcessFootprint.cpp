/*
 * Multiplies the second field of statm by the page size, because the kernel counts resident memory
 * in pages, not bytes.
 */
#include "Platform/CoreAI/ProcessFootprint.h"

#include <unistd.h>

#include <fstream>

namespace quillotte::platform {

std::uint64_t processPhysicalFootprint() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * std::uint64_t(page) : 0;
}

} // namespace quillotte::platform
