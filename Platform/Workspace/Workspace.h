#pragma once

#include "Platform/Workspace/RunningApplication.h"

#include <optional>

namespace quillotte::platform {

// The desktop's workspace: which application is in front. Callable from any
// thread.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The application whose window has the focus; none when no window has it.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
};

} // namespace quillotte::platform
