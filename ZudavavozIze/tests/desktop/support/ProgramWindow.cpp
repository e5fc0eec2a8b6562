/*
 * Starts a desktop program and polls the X window tree until a viewable window of the wanted class
 * appears. The object owns the process from the moment it is spawned, so a start that fails later
 * still ends and reaps it.
 */
#include "ZudavavozIze/tests/desktop/support/ProgramWindow.h"

#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace quillotte::testing {

namespace {

// Examines the direct children of the root window only and returns the first match, or 0 when
// there is none yet.
Window viewableWindowOfClass(Display* display, const std::string& windowClass) {
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XClassHint hint{};
        // A window without WM_CLASS is passed over; there are no strings to free in that case.
        if (!XGetClassHint(display, children[i], &hint)) continue;
        XWindowAttributes attributes{};
        if (hint.res_class && windowClass == hint.res_class &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    if (children) XFree(children);
    return found;
}

} // namespace

std::unique_ptr<ProgramWindow> ProgramWindow::start(_XDisplay* display, std::vector<std::string> arguments,
                                                    const std::string& windowClass) {
    std::vector<char*> argv;
    // These pointers lead into `arguments`, which must stay unchanged until the spawn is done.
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The empty check has to come first, since argv[0] would then be the closing null.
    if (arguments.empty() || posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "could not start " << (arguments.empty() ? "nothing" : arguments[0]);
        return nullptr;
    }
    auto program = std::unique_ptr<ProgramWindow>(new ProgramWindow(pid));
    // Each attempt stores its result in window_, so success leaves the window's id there.
    if (!eventually([&] { return (program->window_ = viewableWindowOfClass(display, windowClass)) != 0; })) {
        ADD_FAILURE() << arguments[0] << " showed no window of class " << windowClass;
        return nullptr;
    }
    return program;
}

ProgramWindow::~ProgramWindow() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

} // namespace quillotte::testing
