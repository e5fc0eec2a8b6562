#include "Platform/X11/XlibThreads.h"

#include <X11/Xlib.h>

namespace quillotte::platform {

bool initialiseXlibThreads() { return XInitThreads() != 0; }

} // namespace quillotte::platform
