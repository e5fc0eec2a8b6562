#pragma once

#include "Platform/Workspace/DesktopEntryIndex.h"
#include "Platform/Workspace/Workspace.h"

#include <memory>
#include <mutex>

namespace quillotte::platform {

class X11Connection;

// The workspace on X11. The frontmost window is the root window's
// _NET_ACTIVE_WINDOW, or, where no window manager sets that property, the
// window with the input focus. From it (or the nearest ancestor that has
// them) come WM_CLASS and _NET_WM_PID; the application identifier is the
// desktop-entry id matching the class, else the lower-cased class.
// Thread-safe: one connection of its own behind a mutex.
class X11Workspace final : public Workspace {
public:
    // None when no X server answers.
    static std::unique_ptr<X11Workspace> create(DesktopEntryIndex entries = DesktopEntryIndex::load(
                                                    DesktopEntryIndex::standardDataFolders()));
    ~X11Workspace() override;

    std::optional<RunningApplication> frontmostApplication() override;

private:
    X11Workspace(std::unique_ptr<X11Connection> connection, DesktopEntryIndex entries);

    std::mutex mutex_;
    std::unique_ptr<X11Connection> connection_;
    DesktopEntryIndex entries_;
};

} // namespace quillotte::platform
