/*
 * Checks X11Workspace against a live X server, first through the shared WorkspaceContract suite
 * and then through tests of its own. Both fixtures pair a desktop connection, which creates
 * windows and moves the active window, with a workspace that is asked for the frontmost
 * application. X11Backend loads no desktop entries, while X11WorkspaceTest writes one to a
 * temporary directory before it creates its workspace, because the index is loaded at that point.
 * Either fixture clears the active window property at its end, so that the next test doesn't start
 * with an old window named there.
 */
#include "Platform/Workspace/X11Workspace.h"
#include "Platform/tests/Workspace/WorkspaceContract.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quillotte::platform {
namespace {

using testing::X11TestDesktop;

// Windows of the test desktop's X server, made frontmost as a window manager
// would; no desktop entries are installed for them.
class X11Backend {
public:
    // Creation may leave either pointer empty without an X server; the constructor lets that pass,
    // and workspace() turns it into an exception.
    X11Backend() : desktop_(X11TestDesktop::connect()), workspace_(X11Workspace::create(DesktopEntryIndex::load({}))) {}
    ~X11Backend() {
        if (!desktop_) return;
        desktop_->clearActiveWindowProperty();
        for (const unsigned long window : windows_) desktop_->destroyWindow(window);
    }

    Workspace& workspace() {
        if (!desktop_ || !workspace_) throw std::runtime_error("no X server: run inside scripts/with-desktop.sh");
        return *workspace_;
    }
    unsigned long open(const std::string& instanceName, const std::string& className, std::int32_t process) {
        // Called only for its check: it throws before the next line dereferences an empty
        // desktop_.
        workspace();
        const unsigned long window = desktop_->createWindow(instanceName, className, process);
        windows_.insert(window);
        processes_[window] = process;
        return window;
    }
    void bringToFront(unsigned long window) { desktop_->makeFrontmost(window); }
    // Throws std::out_of_range for a window that open() did not create.
    std::int32_t processOf(unsigned long window) { return processes_.at(window); }
    void focusNothing() {
        desktop_->clearActiveWindowProperty();
        // Clearing the property isn't enough, since the input focus decides when it is missing.
        // XSync then waits until the server has handled the change.
        XSetInputFocus(desktop_->display(), None, RevertToNone, CurrentTime);
        XSync(desktop_->display(), False);
    }

private:
    std::unique_ptr<X11TestDesktop> desktop_;
    std::unique_ptr<X11Workspace> workspace_;
    std::set<unsigned long> windows_;
    std::map<unsigned long, std::int32_t> processes_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(X11Workspace, WorkspaceContract, X11Backend);

class X11WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_ = X11TestDesktop::connect();
        ASSERT_TRUE(desktop_);
        entries_ = std::filesystem::temp_directory_path() / ("quillotte-workspace-" + std::to_string(getpid()));
        std::filesystem::create_directories(entries_ / "applications");
        // The temporary stream closes at the end of this statement, so the entry is fully written
        // before load() reads it.
        std::ofstream(entries_ / "applications" / "org.example.Notes.desktop")
            << "[Desktop Entry]\nName=Example Notes\nStartupWMClass=notes-window\n";
        workspace_ = X11Workspace::create(DesktopEntryIndex::load({entries_}));
        ASSERT_TRUE(workspace_);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so desktop_ may be null
        // here.
        if (desktop_) desktop_->clearActiveWindowProperty();
        std::filesystem::remove_all(entries_);
    }

    std::unique_ptr<X11TestDesktop> desktop_;
    std::filesystem::path entries_;
    std::unique_ptr<X11Workspace> workspace_;
};

TEST_F(X11WorkspaceTest, ActiveWindowGivesClassAndProcess) {
    const auto window = desktop_->createWindow("terminal", "XTerm", 4242);
    desktop_->makeFrontmost(window);
    // No entry matches this window: the identifier is the class in lower case, "xterm", and the
    // name is the class as given.
    EXPECT_EQ(workspace_->frontmostApplication(), (RunningApplication{"xterm", 4242, "XTerm"}));

    const auto notes = desktop_->createWindow("notes-window", "Notes", 77);
    desktop_->makeFrontmost(notes);
    // The instance name "notes-window" matches StartupWMClass, so the identifier comes from the
    // entry's file name without ".desktop" and the name from its Name line.
    EXPECT_EQ(workspace_->frontmostApplication(), (RunningApplication{"org.example.Notes", 77, "Example Notes"}));
    desktop_->destroyWindow(notes);
    desktop_->destroyWindow(window);
}

TEST_F(X11WorkspaceTest, WithoutTheActiveWindowPropertyTheFocusDecides) {
    const auto window = desktop_->createWindow("editor", "Editor", 99);
    desktop_->focusWithoutActiveWindowProperty(window);
    EXPECT_EQ(workspace_->frontmostApplication(), (RunningApplication{"editor", 99, "Editor"}));
    desktop_->destroyWindow(window);
}

TEST_F(X11WorkspaceTest, AVanishedActiveWindowGivesNoClassAndNoCrash) {
    const auto window = desktop_->createWindow("short", "Short", 5);
    desktop_->makeFrontmost(window);
    desktop_->destroyWindow(window);
    // The property still names the destroyed window.
    const auto app = workspace_->frontmostApplication();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->applicationIdentifier, std::nullopt);
    EXPECT_EQ(app->processIdentifier, std::nullopt);
}

} // namespace
} // namespace quillotte::platform
