// The application on the Wayland test desktop (scripts/with-desktop.sh
// --wayland), started as a user starts it: it takes the session for a
// Wayland one and makes no X11 backend, even with an X display named in
// DISPLAY (XWayland), and where the trigger cannot be read (no portal, no
// readable keyboard device) it still starts and says what is missing and how
// to fix it, in the log and in the status item's tooltip and menu line.
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    // The status item's tooltip, and the menu's status line with it.
    EXPECT_TRUE(app->waitForLog("The trigger is not running: " + missing));
    EXPECT_EQ(app->log().find("no X display"), std::string::npos) << app->log();
    EXPECT_EQ(app->log().find("XTest"), std::string::npos) << app->log();
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
