#pragma once

#include "Platform/Workspace/Workspace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace quillotte::platform {

// What every workspace backend does, run against the fake and against the
// real one on the test desktop. A backend type is default constructible and
// provides, for windows of other applications that know no desktop entry:
//   Workspace& workspace();
//   unsigned long open(instanceName, className, processIdentifier);
//   void bringToFront(unsigned long window); // as a window manager would
//   void focusNothing();                     // no window has the focus
//   std::int32_t processOf(unsigned long window); // the process it belongs to
// and closes what it opened when it goes. A backend whose windows belong to
// processes of their own (applications on the accessibility bus) cannot
// give them the process asked for: processOf tells the one they have.
template <class Backend>
class WorkspaceContract : public ::testing::Test {
protected:
    Backend backend;
};

TYPED_TEST_SUITE_P(WorkspaceContract);

// Each call asks again: the answer follows the focus at once.
TYPED_TEST_P(WorkspaceContract, TheApplicationInFrontFollowsTheFocus) {
    Workspace& workspace = this->backend.workspace();
    const auto terminal = this->backend.open("terminal", "XTerm", 4242);
    const auto notes = this->backend.open("notes", "Quill-Notes", 77);
    const RunningApplication terminalApp{"xterm", this->backend.processOf(terminal), "XTerm"};
    const RunningApplication notesApp{"quill-notes", this->backend.processOf(notes), "Quill-Notes"};
    this->backend.bringToFront(terminal);
    EXPECT_EQ(workspace.frontmostApplication(), terminalApp);
    this->backend.bringToFront(notes);
    EXPECT_EQ(workspace.frontmostApplication(), notesApp);
    EXPECT_EQ(workspace.frontmostApplication(), notesApp);
    this->backend.bringToFront(terminal);
    EXPECT_EQ(workspace.frontmostApplication(), terminalApp);
}

TYPED_TEST_P(WorkspaceContract, NothingIsInFrontWhenNoWindowHasTheFocus) {
    Workspace& workspace = this->backend.workspace();
    const auto window = this->backend.open("editor", "Editor", 99);
    this->backend.bringToFront(window);
    ASSERT_TRUE(workspace.frontmostApplication());
    this->backend.focusNothing();
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
    this->backend.bringToFront(window);
    EXPECT_EQ(workspace.frontmostApplication(),
              (RunningApplication{"editor", this->backend.processOf(window), "Editor"}));
}

// Such an application is on no deny list by name, but its menus can still
// be reached through its process.
TYPED_TEST_P(WorkspaceContract, AWindowWithoutAClassGivesOnlyItsProcess) {
    const auto window = this->backend.open("", "", 314);
    this->backend.bringToFront(window);
    EXPECT_EQ(this->backend.workspace().frontmostApplication(),
              (RunningApplication{std::nullopt, this->backend.processOf(window), std::nullopt}));
}

TYPED_TEST_P(WorkspaceContract, IsAskedFromManyThreadsAtOnce) {
    Workspace& workspace = this->backend.workspace();
    const auto window = this->backend.open("mail", "Mail", 2718);
    this->backend.bringToFront(window);
    const RunningApplication expected{"mail", this->backend.processOf(window), "Mail"};
    std::vector<int> right(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < right.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) right[t] += workspace.frontmostApplication() == expected;
        });
    for (auto& thread : threads) thread.join();
    for (const int count : right) EXPECT_EQ(count, 50);
}

REGISTER_TYPED_TEST_SUITE_P(WorkspaceContract, TheApplicationInFrontFollowsTheFocus,
                            NothingIsInFrontWhenNoWindowHasTheFocus, AWindowWithoutAClassGivesOnlyItsProcess,
                            IsAskedFromManyThreadsAtOnce);

} // namespace quillotte::platform
