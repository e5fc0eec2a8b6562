// The application in front on the Wayland test desktop, read from the
// accessibility bus: GTK and Qt field windows run as native Wayland clients
// (each an application of its own), and sway moves the keyboard focus
// between them as the user would.
#include "Platform/Workspace/AtspiWorkspace.h"
#include "Platform/Accessibility/AtspiThread.h"
#include "Platform/Input/VirtualKeyboardKeyPoster.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/tests/Workspace/WorkspaceContract.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/SwayIpc.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "Platform/tests/wayland/WaylandDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

namespace quillotte::platform {
namespace {

using testing::FieldActivity;
using testing::FieldToolkit;
using testing::FieldWindowProcess;

bool onWaylandDesktop() {
    const char* session = std::getenv("QUILLOTTE_DESKTOP_SESSION");
    return session && std::string_view(session) == "wayland";
}

// Field windows of other applications, each named on the accessibility bus
// by its application name, brought to the front through sway's IPC.
class WaylandWindows {
public:
    explicit WaylandWindows(DesktopEntryIndex entries = DesktopEntryIndex::load({})) {
        if (!onWaylandDesktop()) return;
        // With no keyboard on the seat, GTK never takes the focus.
        connection_ = WaylandConnection::open();
        if (connection_) keyboard_ = VirtualKeyboardKeyPoster::create(connection_);
        workspace_ = AtspiWorkspace::create(std::move(entries));
    }

    Workspace& workspace() {
        if (!keyboard_ || !workspace_)
            throw std::runtime_error("no Wayland desktop with an accessibility bus: run inside "
                                     "scripts/with-desktop.sh --wayland");
        return *workspace_;
    }

    // Returns once sway has mapped the window and given it the keyboard
    // focus, as it does with every window it maps, and every toolkit agrees.
    // The toolkit says it is ready when it has shown the window, which sway
    // maps later: a focus change asked for before then would be undone by
    // the map.
    unsigned long open(const std::string& name, FieldToolkit toolkit) {
        workspace();
        auto window = FieldWindowProcess::start({"--text", "", "--app-name", name}, toolkit);
        if (!window) throw std::runtime_error("the field window did not come up");
        windows_[++last_] = std::move(window);
        waitUntilActive(last_, "the new window " + name);
        return last_;
    }

    // What the compositor does when the user picks the window; returns once
    // sway has given it the focus and it is the only active window, as the
    // toolkits see it.
    void bringToFront(unsigned long window) {
        sway("[pid=" + std::to_string(processOf(window)) + "] focus");
        waitUntilActive(window, "window " + std::to_string(window));
    }

    // An empty workspace takes the keyboard focus from every window.
    void focusNothing() {
        sway("workspace nothing-here");
        waitUntilActive(0, "no window");
    }

    std::int32_t processOf(unsigned long window) { return windows_.at(window)->pid(); }

private:
    static void sway(const std::string& command) {
        if (const auto refused = testing::SwayIpc::command(command))
            throw std::runtime_error("sway refused " + command + ": " + *refused);
    }

    // Only `window` is active (0: none is): sway gives it the focus first
    // (mapping it, for a new window), then every toolkit hears of it and
    // takes it in. The next change waits until then: Qt loses a focus that
    // leaves a window before it has made that window the active one.
    void waitUntilActive(unsigned long window, const std::string& what) {
        const pid_t process = window ? processOf(window) : 0;
        std::optional<pid_t> focused;
        if (!testing::eventually([&] { return (focused = testing::SwayIpc::focusedProcess()) == process; }))
            throw std::runtime_error("sway did not give " + what + " (process " + std::to_string(process) +
                                     ") the focus: " + swayFocus(focused));
        std::map<unsigned long, std::optional<FieldActivity>> seen;
        const bool settled = testing::eventually([&] {
            for (auto& [id, field] : windows_) seen[id] = field->activity();
            for (const auto& [id, activity] : seen)
                if (activity != (id == window ? FieldActivity::active : FieldActivity::inactive)) return false;
            return true;
        });
        if (!settled) {
            std::string said;
            for (const auto& [id, activity] : seen)
                said += " window " + std::to_string(id) + " (process " + std::to_string(processOf(id)) + "): " +
                        (!activity                              ? "no answer"
                         : *activity == FieldActivity::active   ? "active"
                         : *activity == FieldActivity::inactive ? "not active"
                                                                : "the focus reached it, not yet taken in") +
                        ";";
            throw std::runtime_error("the focus did not move: sway gave it to " + what + ", the toolkits said" + said +
                                     " sway now: " + swayFocus(testing::SwayIpc::focusedProcess()));
        }
    }

    static std::string swayFocus(std::optional<pid_t> focused) {
        if (!focused) return "sway does not answer";
        if (*focused == 0) return "no window has the focus";
        return "the focus is with process " + std::to_string(*focused);
    }

    std::shared_ptr<WaylandConnection> connection_;
    std::shared_ptr<VirtualKeyboardKeyPoster> keyboard_;
    std::unique_ptr<AtspiWorkspace> workspace_;
    std::map<unsigned long, std::unique_ptr<FieldWindowProcess>> windows_;
    unsigned long last_ = 0;
};

// The contract's windows: GTK ones, whose program name may be empty (a Qt
// application always has a name, its program's at least). An application
// has one name: the window's class stands for it, else its instance name.
class GtkBackend {
public:
    Workspace& workspace() { return windows_.workspace(); }
    unsigned long open(const std::string& instanceName, const std::string& className, std::int32_t) {
        return windows_.open(className.empty() ? instanceName : className, FieldToolkit::gtk);
    }
    void bringToFront(unsigned long window) { windows_.bringToFront(window); }
    void focusNothing() { windows_.focusNothing(); }
    std::int32_t processOf(unsigned long window) { return windows_.processOf(window); }

private:
    WaylandWindows windows_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(AtspiWorkspace, WorkspaceContract, GtkBackend);

class AtspiWorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override { QUILLOTTE_REQUIRE_WAYLAND_DESKTOP(); }
};

TEST_F(AtspiWorkspaceTest, TheApplicationInFrontFollowsTheFocusBetweenAGtkAndAQtField) {
    WaylandWindows windows;
    Workspace& workspace = windows.workspace();
    const auto gtk = windows.open("Gtk-Notes", FieldToolkit::gtk);
    const auto qt = windows.open("Qt-Notes", FieldToolkit::qt);
    const RunningApplication gtkApp{"gtk-notes", windows.processOf(gtk), "Gtk-Notes"};
    const RunningApplication qtApp{"qt-notes", windows.processOf(qt), "Qt-Notes"};
    for (int round = 0; round < 2; ++round) {
        windows.bringToFront(gtk);
        EXPECT_EQ(workspace.frontmostApplication(), gtkApp) << "round " << round;
        windows.bringToFront(qt);
        EXPECT_EQ(workspace.frontmostApplication(), qtApp) << "round " << round;
    }
    windows.focusNothing();
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
    windows.bringToFront(gtk);
    EXPECT_EQ(workspace.frontmostApplication(), gtkApp);
}

// The accessibility thread may be busy with an application that is slow to
// answer: a caller (the main thread, when a capture starts) is not held up
// until it is free, but gets the answer before; the next call, once the
// thread is free, gives the application in front now.
TEST_F(AtspiWorkspaceTest, WhileTheAccessibilityThreadIsBusyACallerGetsTheAnswerBefore) {
    WaylandWindows windows;
    Workspace& workspace = windows.workspace();
    const auto gtk = windows.open("Gtk-Notes", FieldToolkit::gtk);
    const auto qt = windows.open("Qt-Notes", FieldToolkit::qt);
    windows.bringToFront(gtk);
    const RunningApplication gtkApp{"gtk-notes", windows.processOf(gtk), "Gtk-Notes"};
    ASSERT_EQ(workspace.frontmostApplication(), gtkApp);

    std::mutex mutex;
    std::condition_variable changed;
    bool busy = false, released = false, heldOut = false;
    AtspiThread::shared().post([&] {
        std::unique_lock lock(mutex);
        busy = true;
        changed.notify_all();
        // Bounded, so that a caller that waits for the thread fails the
        // test instead of hanging it.
        heldOut = !changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return busy; });
    }
    windows.bringToFront(qt);
    EXPECT_EQ(workspace.frontmostApplication(), gtkApp);
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    EXPECT_EQ(workspace.frontmostApplication(), (RunningApplication{"qt-notes", windows.processOf(qt), "Qt-Notes"}));
    std::lock_guard lock(mutex);
    EXPECT_FALSE(heldOut) << "the caller waited for the busy thread";
}

// An application's name finds its desktop entry as a window class does.
TEST_F(AtspiWorkspaceTest, TheApplicationsNameFindsItsDesktopEntry) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("quillotte-atspi-workspace-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "applications");
    std::ofstream(folder / "applications" / "org.example.Notes.desktop")
        << "[Desktop Entry]\nName=Example Notes\nStartupWMClass=notes-window\n";
    {
        WaylandWindows windows(DesktopEntryIndex::load({folder}));
        const auto qt = windows.open("notes-window", FieldToolkit::qt);
        windows.bringToFront(qt);
        EXPECT_EQ(windows.workspace().frontmostApplication(),
                  (RunningApplication{"org.example.Notes", windows.processOf(qt), "Example Notes"}));
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quillotte::platform
