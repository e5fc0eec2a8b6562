#pragma once

#include "Platform/Panel/OverlayWindowSystem.h"

#include <vector>

namespace quillotte::platform {

// A compositor as the test sets it; records the windows kept on every
// workspace.
class FakeOverlayWindowSystem final : public OverlayWindowSystem {
public:
    bool composited = true;
    std::vector<NativeWindowId> keptOnEveryWorkspace;

    bool compositorRuns() const override { return composited; }
    void keepOnEveryWorkspace(NativeWindowId window) override { keptOnEveryWorkspace.push_back(window); }
};

} // namespace quillotte::platform
