#pragma once

#include "Platform/Workspace/DesktopEntryIndex.h"
#include "Platform/Workspace/Workspace.h"

#include <cstdint>
#include <memory>

struct _AtspiAccessible;

namespace quillotte::platform {

// The workspace where no window system tells which window is in front (a
// Wayland session): the application in front is the one on the
// accessibility bus whose top-level window has the ACTIVE state, which GTK
// and Qt set from the compositor's keyboard focus. Its process comes from
// the accessibility bus (the process of the application's bus name), and
// its application name stands for a window class in the desktop-entry
// lookup. Applications that do not take part in the accessibility bus are
// not known; neither is our own process, whose bridge answers from the main
// loop that the caller may be blocking.
//
// Each call asks the windows' states afresh on the accessibility thread
// (AtspiThread.h) and waits for the answer; the window that the last
// activation event named is asked first, so that usually one application is
// asked, and it wins while an old window has not yet let go of its ACTIVE
// state. Callable from any thread.
class AtspiWorkspace final : public Workspace {
public:
    // None when libatspi cannot start (no session bus, no accessibility bus).
    static std::unique_ptr<AtspiWorkspace>
    create(DesktopEntryIndex entries = DesktopEntryIndex::load(DesktopEntryIndex::standardDataFolders()));
    ~AtspiWorkspace() override;

    std::optional<RunningApplication> frontmostApplication() override;

    AtspiWorkspace(const AtspiWorkspace&) = delete;
    AtspiWorkspace& operator=(const AtspiWorkspace&) = delete;

private:
    struct Watch;
    AtspiWorkspace(DesktopEntryIndex entries, std::unique_ptr<Watch> watch);
    std::optional<RunningApplication> frontmostApplicationLocked();
    std::optional<RunningApplication> applicationOfActiveWindow(_AtspiAccessible* window,
                                                                std::optional<std::int32_t> processIdentifier);

    DesktopEntryIndex entries_;
    // The accessibility thread's own.
    std::unique_ptr<Watch> watch_;
};

} // namespace quillotte::platform
