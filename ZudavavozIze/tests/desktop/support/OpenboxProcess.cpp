/*
 * Runs openbox as a child process and returns only once the X root window announces a window
 * manager. The object owns the child, and its destructor ends and reaps it.
 */
#include "ZudavavozIze/tests/desktop/support/OpenboxProcess.h"

#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace quillotte::testing {

std::unique_ptr<OpenboxProcess> OpenboxProcess::start(Display* display) {
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "openbox", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return nullptr;
    // Owned before the wait, so that giving up below also stops the child.
    auto process = std::unique_ptr<OpenboxProcess>(new OpenboxProcess(pid));
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool up = eventually([&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // A missing property still returns Success, with no items, so the count is what tells that
        // the window manager is up.
        const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                              &format, &count, &after, &data) == Success &&
                           count == 1;
        if (data) XFree(data);
        return found;
    });
    return up ? std::move(process) : nullptr;
}

OpenboxProcess::~OpenboxProcess() {
    kill(pid_, SIGTERM);
    int status = 0;
    // Without this wait the ended child would stay behind as a zombie.
    waitpid(pid_, &status, 0);
}

} // namespace quillotte::testing
