// The application on the Wayland test desktop (scripts/with-desktop.sh
// --wayland), started as a user starts it: it takes the session for a
// Wayland one and makes no X11 backend, even with an X display named in
// DISPLAY (XWayland), and where the trigger cannot be read (no portal, no
// readable keyboard device) it still starts and says what is missing and how
// to fix it, in the log and in the tray menu's status line.
#include "Platform/tests/desktop/helpers/support/ShortcutsPortalProcess.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace quillotte {
namespace {

using testing::AppProcess;

class WaylandSession : public ::testing::Test {
protected:
    void SetUp() override {
        const char* session = std::getenv("QUILLOTTE_DESKTOP_SESSION");
        if (!session || std::string_view(session) != "wayland")
            GTEST_SKIP() << "needs scripts/with-desktop.sh --wayland";
    }
};

TEST_F(WaylandSession, WithoutPortalOrKeyboardDeviceTheAppStartsAndSaysWhatIsMissing) {
    // No input devices here (the compositor runs without libinput), and no
    // portal answers on the bus. A DISPLAY as XWayland sets it must not
    // lead to the X11 backends.
    AppProcess::Options options;
    options.environment = {{"DISPLAY", ":93"}};
    auto app = AppProcess::start(options);
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("desktop session: wayland"));
    const std::string missing = "the trigger cannot be read on this Wayland session";
    ASSERT_TRUE(app->waitForLog("the trigger is not running: "));
    EXPECT_TRUE(app->waitForLog(missing));
    EXPECT_TRUE(app->waitForLog("sudo usermod -aG input $USER"));
    // The user reads it in the tray menu's status line; the X11 desktop tests open that menu.
    EXPECT_EQ(app->log().find("no X display"), std::string::npos) << app->log();
    EXPECT_EQ(app->log().find("XTest"), std::string::npos) << app->log();
    EXPECT_EQ(app->terminate(), 0);
}

// What works here, in the words of a Wayland desktop: the desktop's
// shortcut asked for the chosen trigger (a chord, with what the desktop
// cannot bind of it), the compositor's virtual keyboard and clipboard
// control.
TEST_F(WaylandSession, TheProbeSaysWhatWorksOnThisSessionAndTheDesktopIsAskedForTheChosenTrigger) {
    auto portal = testing::ShortcutsPortalProcess::start();
    ASSERT_TRUE(portal);
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("quillotte-wayland-session-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "config");
    std::ofstream(home / "config" / "defaults.json")
        << R"({"version": 1, "values": {"dictation.onboarding.completed": {"bool": true}, )"
        << R"("dictation.trigger.kind": {"string": "chord"}, "dictation.trigger.chord": {"string": "control+option"}}})";
    AppProcess::Options options;
    options.home = home;
    options.environment = {{"DISPLAY", ":93"}};
    auto app = AppProcess::start(options);
    ASSERT_TRUE(app);
    ASSERT_TRUE(portal->waitUntilBound());
    // Edit by voice is on by default: its chord is bound beside the trigger.
    EXPECT_EQ(portal->lastBinding(), "bound dictate=CTRL+Alt_L edit-by-voice=CTRL+Shift_L");
    EXPECT_TRUE(app->waitForLog("on this wayland session: The trigger: your desktop's shortcut \"Hold to dictate\""));
    EXPECT_TRUE(app->waitForLog("Note: the desktop sees Ctrl+Alt only when Alt goes down last"));
    EXPECT_TRUE(app->waitForLog("Typing: through the compositor's virtual keyboard."));
    EXPECT_TRUE(app->waitForLog("Pasting: through the compositor's clipboard control."));
    EXPECT_EQ(app->log().find("X server"), std::string::npos) << app->log();
    EXPECT_EQ(app->terminate(), 0);
    std::error_code error;
    std::filesystem::remove_all(home, error);
}

} // namespace
} // namespace quillotte
