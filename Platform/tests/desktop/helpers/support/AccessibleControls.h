#pragma once

#include <string>
#include <sys/types.h>

namespace quillotte::testing {

// What a user does to another process's controls, through the accessibility
// bus rather than the pointer: no geometry is needed, so a window still
// being laid out or moved cannot be missed. Each call walks the process's
// accessible tree once, on the accessibility thread, and answers whether it
// found what it was asked for; wrap it in eventually() to wait for it.

// Presses the showing push button named `name` (its default action).
bool pressButton(pid_t pid, const std::string& name);

} // namespace quillotte::testing
