// The permission probe over the session's real grants on the test desktop:
// the sound server with its test microphones, XInput2, the accessibility
// bus (switched off and on again here, as a user does in the desktop's
// settings) and XTest.
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Concurrency/ThreadExecutor.h"
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/Input/LinuxKeyboardAccess.h"
#include "Platform/Input/XTestKeyPoster.h"
#include "Platform/Permissions/SessionPermissionGrants.h"
#include "Platform/Qt/QtMainExecutor.h"
#include "ZudavavozIze/Permissions/PermissionProbe.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>

namespace quillotte {
namespace {

// Flips the session-wide switch through a D-Bus property call, so the change reaches beyond this
// process and lasts until it is set again. With --print-reply, dbus-send waits for the answer:
// once this returns the bus has handled the call, and a refused one shows as a non-zero exit
// status.
void setAccessibility(bool on) {
    const std::string command = std::string("dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                                            "org.freedesktop.DBus.Properties.Set string:org.a11y.Status "
                                            "string:IsEnabled variant:boolean:") +
                                (on ? "true" : "false") + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(PermissionProbeOnDesktop, ReadsTheSessionsGrantsAndFollowsTheAccessibilitySwitch) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps a reference to argc and the argv pointer for its whole life, so
        // they are static and outlast this block.
        static int argc = 1;
        static char name[] = "quillotte-probe-test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    auto keys = platform::XTestKeyPoster::create();
    auto fields = platform::AtspiTextFieldAccess::create();
    // Checked before both are moved into the grants below.
    ASSERT_TRUE(keys && fields);
    auto grants = std::make_shared<platform::SessionPermissionGrants>(platform::SessionPermissionGrants::Parts{
        std::make_shared<platform::LinuxKeyboardAccess>(),
        std::shared_ptr<platform::TextFieldAccess>(std::move(fields)),
        std::shared_ptr<platform::KeyPoster>(std::move(keys)),
        [] { return platform::SessionPermissionGrants::askPulseAudio(); }, nullptr});
    // The clock and both executors are declared before the probe: locals go in reverse order, so
    // the probe's pointer is released first.
    SystemContinuousClock clock;
    platform::QtMainExecutor main;
    ThreadExecutor reader("probe-reader");
    auto probe = PermissionProbe::make(grants, clock, main, reader);
    // Read without a refresh or a wait, so make must have the first values in place when it
    // returns.
    EXPECT_EQ(probe->microphone.get(), PermissionState::granted) << "the test microphones are sources";
    EXPECT_EQ(probe->inputMonitoring.get(), PermissionState::granted);
    EXPECT_EQ(probe->accessibility.get(), PermissionState::granted);
    EXPECT_FALSE(probe->needsRestartToType.get()) << "XTest posts";
    EXPECT_TRUE(probe->requestPostEvents());
    EXPECT_EQ(probe->globeKeyAction.get(), GlobeKeyAction::unknown);

    // The probe is asked to refresh after each switch, and the new state is expected as soon as
    // that call returns. Switched off reads as notDetermined, and a request then yields false.
    setAccessibility(false);
    probe->refresh();
    EXPECT_EQ(probe->accessibility.get(), PermissionState::notDetermined);
    EXPECT_FALSE(probe->requestAccessibility());
    // Also puts the session's switch back to the state expected at the start.
    setAccessibility(true);
    probe->refresh();
    EXPECT_EQ(probe->accessibility.get(), PermissionState::granted);
}

} // namespace
} // namespace quillotte
