/*
 * Runs XInitThreads once per process; callers arriving meanwhile wait until it finishes.
 */
#include "Platform/X11/XlibThreads.h"

#include <X11/Xlib.h>

#include <mutex>

namespace quillotte::platform {

void initialiseXlibThreads() {
    static std::once_flag once;
    std::call_once(once, [] { XInitThreads(); });
}

} // namespace quillotte::platform
