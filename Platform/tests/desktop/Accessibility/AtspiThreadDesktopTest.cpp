#include "Platform/Accessibility/AtspiThread.h"
#include "Platform/Accessibility/FocusedTextField.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <atspi/atspi.h>
#include <malloc.h>

#include <cstdlib>

namespace quillotte::platform {
namespace {

using testing::eventually;
using testing::FieldWindowProcess;

// Whether the process is an application of the desktop yet: an application
// tells of its focus only once it has joined the bus, and a loaded machine
// may show its window before that.
bool isListed(AtspiThread& thread, pid_t pid) {
    return thread.call([pid] {
        AtspiAccessible* root = atspi_get_desktop(0);
        bool found = false;
        const int count = root ? atspi_accessible_get_child_count(root, nullptr) : 0;
        for (int i = 0; i < count && !found; ++i) {
            AtspiAccessible* application = atspi_accessible_get_child_at_index(root, i, nullptr);
            if (!application) continue;
            found = atspi_accessible_get_process_id(application, nullptr) == static_cast<guint>(pid);
            g_object_unref(application);
        }
        if (root) g_object_unref(root);
        return found;
    });
}

// libatspi keeps a proxy of each element an event it hears names, for as
// long as that element's application runs. The thread follows the focus of
// every application, and what it hears must not grow with what another
// application (or this one, rebuilding its pages) shows and takes away.
TEST(AtspiThreadOnDesktop, ElementsAnApplicationTakesAwayLeaveNothingBehind) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    AtspiThread& thread = AtspiThread::shared();
    ASSERT_TRUE(thread.isReady());
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    auto field = FieldWindowProcess::start({"--text", "notes"});
    ASSERT_TRUE(field);
    ASSERT_TRUE(eventually([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(desktop->display(), field->window(), &attributes) &&
               attributes.map_state == IsViewable;
    }));
    ASSERT_TRUE(eventually([&] { return isListed(thread, field->pid()); }));
    desktop->makeFrontmost(field->window());
    ASSERT_TRUE(eventually([&] { return field->activity() == testing::FieldActivity::active; }));
    ASSERT_TRUE(eventually([&] { return thread.knownFocusedRole() == FieldRole::textField; }));

    const std::size_t before = mallinfo2().uordblks;
    ASSERT_TRUE(field->churn(3000));
    // The focus moves to the button after the labels went, and an
    // application's signals arrive in the order it sent them: once the
    // button's focus is known, every removal has been heard.
    ASSERT_TRUE(eventually([&] { return thread.knownFocusedRole() == FieldRole::other; }));
    thread.call([] {});
    const std::size_t after = mallinfo2().uordblks;
    // A proxy costs a few hundred bytes: 3000 of them would be most of a megabyte.
    EXPECT_LT(after, before + 256 * 1024) << "the heap grew by " << (after - before) / 1024 << " KiB";
}

// Applications come and go (this one's pill and pages among them) while the
// focus stays where it is: the focus is still known, and the next insertion
// does not search every application's tree for it on the way to the text.
TEST(AtspiThreadOnDesktop, AnotherApplicationLeavingLeavesTheFocusKnown) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    AtspiThread& thread = AtspiThread::shared();
    ASSERT_TRUE(thread.isReady());
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    auto applications = [&] {
        return thread.call([] {
            AtspiAccessible* root = atspi_get_desktop(0);
            const int count = root ? atspi_accessible_get_child_count(root, nullptr) : -1;
            if (root) g_object_unref(root);
            return count;
        });
    };
    auto other = FieldWindowProcess::start({"--text", "elsewhere"}, testing::FieldToolkit::gtk);
    ASSERT_TRUE(other);
    auto field = FieldWindowProcess::start({"--text", "notes"}, testing::FieldToolkit::gtk);
    ASSERT_TRUE(field);
    ASSERT_TRUE(eventually([&] { return isListed(thread, other->pid()) && isListed(thread, field->pid()); }));
    desktop->makeFrontmost(field->window());
    ASSERT_TRUE(eventually([&] { return field->activity() == testing::FieldActivity::active; }));
    ASSERT_TRUE(eventually([&] { return thread.knownFocusedRole() == FieldRole::textField; }));
    const int before = applications();

    other.reset();
    // The desktop's list and the thread's listener hear the same removal.
    ASSERT_TRUE(eventually([&] { return applications() == before - 1; }));
    EXPECT_EQ(thread.knownFocusedRole(), FieldRole::textField);

    // The focused element's own application leaving takes the focus along.
    field.reset();
    EXPECT_TRUE(eventually([&] { return thread.knownFocusedRole() == std::nullopt; }));
}

} // namespace
} // namespace quillotte::platform
