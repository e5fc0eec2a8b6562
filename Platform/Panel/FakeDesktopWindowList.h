#pragma once

#include "Platform/Panel/DesktopWindowList.h"

namespace quillotte::platform {

// The windows the test lists, front-most first.
class FakeDesktopWindowList final : public DesktopWindowList {
public:
    std::vector<ListedDesktopWindow> windows;
    std::vector<ListedDesktopWindow> mappedWindows() override { return windows; }
};

} // namespace quillotte::platform
