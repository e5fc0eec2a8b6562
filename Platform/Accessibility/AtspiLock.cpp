/*
 * Hands every caller the same mutex, created on first use.
 */
#include "Platform/Accessibility/AtspiLock.h"

namespace quillotte::platform {

std::mutex& atspiLock() {
    static std::mutex lock;
    return lock;
}

} // namespace quillotte::platform
