// The set-up window's Linux backends against the real desktop: the sound
// server as the microphone grant (also while it hangs), the X server's
// window list for the settings window, and the guide card's own window.
#include "Platform/Permissions/SessionPermissionGrants.h"
#include "Platform/tests/desktop/helpers/support/EventPump.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/Onboarding/DesktopSettingsWindowLocator.h"
#include "ZudavavozIze/Onboarding/QtSetupGuideCardPanel.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <vector>

namespace quillotte {
namespace {

// Qt allows one application object per process, so later calls return at once. The object is left
// alive until the process ends, and because QApplication keeps references to argc and argv, both
// are static.
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "quillotte-setup-backend-tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

using testing::pumpUntil;

// Empty when the property is missing, has another type or holds no item. The length of 1 asks for
// one 32-bit item, so of a longer property only the first is read.
std::optional<unsigned long> cardinalProperty(Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    // Xlib hands out format 32 items as unsigned long, which has 64 bits on 64-bit Linux, and the
    // upper half may be filled by sign extension. The mask keeps the low 32 bits, so
    // 0xFFFFFFFFFFFFFFFF compares equal to 0xFFFFFFFF.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul;
    if (data) XFree(data);
    return value;
}

// A missing property and an empty list both give an empty vector. At most 64 atoms are read, and
// they are copied out before the buffer is freed.
std::vector<Atom> atomProperty(Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32)
        atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    if (data) XFree(data);
    return atoms;
}

class SetupBackends : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        // Reached only past the skip: without a display, constructing QApplication would end the
        // whole test process.
        ensureApplication();
    }
};

TEST_F(SetupBackends, TheMicrophoneIsGrantedWhileTheSoundServerAnswersWithASource) {
    const char* pulsePid = std::getenv("QUILLOTTE_PULSE_PID");
    ASSERT_NE(pulsePid, nullptr);
    using platform::MicrophoneAuthorization;
    using platform::SessionPermissionGrants;
    EXPECT_EQ(SessionPermissionGrants::askPulseAudio(), MicrophoneAuthorization::authorized);
    // A hung server answers nothing: not granted, within the reply limit.
    const pid_t pulse = pid_t(std::atol(pulsePid));
    // SIGSTOP freezes the process but leaves its sockets open, so the next call meets a server
    // that is silent, not one that is gone.
    ASSERT_EQ(::kill(pulse, SIGSTOP), 0);
    const auto began = std::chrono::steady_clock::now();
    // The answer is kept and checked only after SIGCONT. An assertion that returned in between
    // would leave the server frozen for the tests that follow.
    const MicrophoneAuthorization hung = SessionPermissionGrants::askPulseAudio();
    ::kill(pulse, SIGCONT);
    EXPECT_EQ(hung, MicrophoneAuthorization::notDetermined);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(12));
    // Back again: found again.
    EXPECT_TRUE(testing::eventually(
        [&] { return SessionPermissionGrants::askPulseAudio() == MicrophoneAuthorization::authorized; },
        std::chrono::seconds(20)));
}

TEST_F(SetupBackends, TheSettingsWindowIsFoundByItsClassAndTurnedOverForTheCard) {
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    Display* display = desktop->display();
    DesktopSettingsWindowLocator locator({"gnome-control-center"});
    EXPECT_EQ(locator.locate(), std::nullopt);
    // Both windows have the same class and only the second is resized, so the width of 600 awaited
    // below shows which one was picked.
    const unsigned long small = desktop->createWindow("gnome-control-center", "Gnome-control-center", 1);
    const unsigned long settings = desktop->createWindow("gnome-control-center", "Gnome-control-center", 1);
    XMoveResizeWindow(display, settings, 100, 150, 600, 400);
    XSync(display, False);
    std::optional<SettingsWindowLocating::Located> found;
    EXPECT_TRUE(testing::eventually([&] {
        found = locator.locate();
        return found && found->window.width == 600;
    }));
    // EXPECT_TRUE does not end the test, so a failed search must not reach the dereferences.
    if (found) {
        const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
        // X counts y down from the top, the located frame counts up from the bottom. The lower
        // edge is at 150 + 400 = 550, so on a screen 1080 high y is 530.
        EXPECT_EQ(found->window, (RectF{100, screenHeight - 550, 600, 400}));
        EXPECT_EQ(found->visibleFrame.width, QGuiApplication::primaryScreen()->availableGeometry().width());
    }
    // Both go before the last check, because either one would still match the class.
    desktop->destroyWindow(settings);
    desktop->destroyWindow(small);
    EXPECT_TRUE(testing::eventually([&] { return !locator.locate().has_value(); }));
}

TEST_F(SetupBackends, TheCardsWindowComesUpWhereItIsToldWithoutTakingTheFocus) {
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    Display* display = desktop->display();
    const unsigned long other = desktop->createWindow("other", "Other", 1);
    desktop->makeFrontmost(other);
    QtSetupGuideCardPanel panel({});
    const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // y-up: 200 from the bottom of the screen.
    panel.setFrame({300, 200, 312, 118}, 0);
    panel.orderFront(1);
    ASSERT_TRUE(pumpUntil([&] { return panel.window()->isVisible() && panel.window()->windowHandle(); }));
    EXPECT_TRUE(pumpUntil([&] {
        const QRect g = panel.window()->geometry();
        // The card's y-up frame turned into Qt's y-down one: its top edge is 200 + 118 = 318 above
        // the bottom, which is 762 on a screen 1080 high.
        return g == QRect(300, int(screenHeight) - 200 - 118, 312, 118);
    })) << "at " << panel.window()->geometry().x() << "," << panel.window()->geometry().y();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    EXPECT_EQ(focus, other) << "the card took the keyboard focus";
    // On every workspace, as the pill: on all desktops and sticky, as shown.
    const Window card = panel.window()->winId();
    EXPECT_EQ(cardinalProperty(display, card, "_NET_WM_DESKTOP"), std::optional<unsigned long>(0xFFFFFFFFul));
    const auto states = atomProperty(display, card, "_NET_WM_STATE");
    EXPECT_NE(std::find(states.begin(), states.end(), XInternAtom(display, "_NET_WM_STATE_STICKY", False)),
              states.end());
    bool faded = false;
    panel.fadeTo(0, 0.05, [&] { faded = true; });
    EXPECT_TRUE(pumpUntil([&] { return faded; }));
    panel.orderOut();
    EXPECT_TRUE(pumpUntil([&] { return !panel.window()->isVisible(); }));
    desktop->destroyWindow(other);
}

} // namespace
} // namespace quillotte
