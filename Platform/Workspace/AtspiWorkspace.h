#pragma once

#include "Platform/Workspace/DesktopEntryIndex.h"
#include "Platform/Workspace/Workspace.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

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
// (AtspiThread.h); the window that the last activation event named is asked
// first, so that usually one application is asked, and it wins while an old
// window has not yet let go of its ACTIVE state. Callable from any thread,
// the main one too (the session asks when a capture starts): a caller waits
// for the fresh answer at most half a second, in case the accessibility
// thread is busy with an application that is slow to answer, and past that
// gets the answer before; callers at once share a question not yet asked.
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
    struct Question;
    AtspiWorkspace(DesktopEntryIndex entries, std::unique_ptr<Watch> watch);
    // On the accessibility thread.
    std::optional<RunningApplication> answer();
    std::optional<RunningApplication> frontmostApplicationLocked();
    std::optional<RunningApplication> applicationOfActiveWindow(_AtspiAccessible* window,
                                                                std::optional<std::int32_t> processIdentifier);

    DesktopEntryIndex entries_;
    // The accessibility thread's own.
    std::unique_ptr<Watch> watch_;

    std::mutex mutex_;
    std::condition_variable answered_;
    // The question posted and not yet taken up by the accessibility thread.
    std::shared_ptr<Question> waiting_;
    std::optional<RunningApplication> latest_;
};

} // namespace quillotte::platform
