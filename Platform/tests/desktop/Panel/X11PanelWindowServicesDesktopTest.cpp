// The panel's services on the test desktop: real XTest presses anywhere and
// the active window set on the root as a window manager sets it, each
// reported on the main thread only while a watch runs; the keyboard focus
// and the marks a panel window carries.
#include "Platform/Panel/X11PanelWindowServices.h"

#include "Platform/Qt/QtMainExecutor.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quillotte::platform {
namespace {

class X11PanelWindowServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char name[] = "quillotte-panel-services-test";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        auto made = X11PanelWindowServices::create(main);
        ASSERT_TRUE(made) << made.error();
        services = std::move(*made);
    }
    bool pumpUntil(const std::function<bool()>& condition) {
        return testing::eventually([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return condition();
        });
    }
    void click(int x, int y) {
        Display* d = desktop->display();
        XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XFlush(d);
    }
    // Until the watch's selection has reached the server: a press is seen.
    bool watchIsLive() {
        return pumpUntil([&] {
            click(5, 5);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return !presses.empty();
        });
    }
    PanelWindowServices::Watch watch() {
        PanelWindowServices::Watch w;
        w.onPress = [this](double x, double y) { presses.emplace_back(x, y); };
        w.onActiveWindow = [this](std::optional<NativeWindowId> window) { active.push_back(window); };
        return w;
    }

    QtMainExecutor main;
    std::unique_ptr<testing::X11TestDesktop> desktop;
    std::unique_ptr<X11PanelWindowServices> services;
    std::vector<std::pair<double, double>> presses;
    std::vector<std::optional<NativeWindowId>> active;
};

TEST_F(X11PanelWindowServicesTest, PressesAndActivationsReachTheWatchAndNothingAfterItStops) {
    ASSERT_FALSE(services->screens().empty());
    EXPECT_EQ(services->screens().front().frame, (DesktopRect{0, 0, 1280, 800}));

    services->startWatching(watch());
    ASSERT_TRUE(watchIsLive());
    // More than one probe may have been sent before the first came back, and
    // the others may still be on their way: the first press that is not a
    // probe is the one to look at.
    const auto probe = std::make_pair(5.0, 5.0);
    presses.clear();
    click(640, 300);
    const auto firstNotAProbe = [&] {
        return std::find_if(presses.begin(), presses.end(), [&](const auto& p) { return p != probe; });
    };
    ASSERT_TRUE(pumpUntil([&] { return firstNotAProbe() != presses.end(); }));
    EXPECT_EQ(*firstNotAProbe(), std::make_pair(640.0, 300.0)) << "where the pointer was";

    const unsigned long other = desktop->createWindow("other", "Other", 4242);
    desktop->makeFrontmost(other);
    ASSERT_TRUE(pumpUntil([&] { return !active.empty() && active.back() == NativeWindowId(other); }));

    services->stopWatching();
    EXPECT_FALSE(services->isWatching());
    const auto pressesBefore = presses.size();
    click(100, 100);
    // A new watch that sees a press of its own is the sign that everything
    // before it has come through: none of it reached the stopped watch.
    int secondPresses = 0;
    PanelWindowServices::Watch second;
    second.onPress = [&](double, double) { ++secondPresses; };
    services->startWatching(second);
    ASSERT_TRUE(pumpUntil([&] {
        click(5, 5);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return secondPresses > 0;
    }));
    EXPECT_EQ(presses.size(), pressesBefore);
    services->stopWatching();
    desktop->destroyWindow(other);
}

// A step of the wheel, up, down, left or right (buttons 4 to 7), is a
// scroll in whatever window is under the pointer, not a press there; the
// other buttons are presses.
TEST_F(X11PanelWindowServicesTest, AStepOfTheWheelIsNoPress) {
    services->startWatching(watch());
    ASSERT_TRUE(watchIsLive());
    Display* d = desktop->display();
    // A change of the active window comes after every event before it, and
    // leaves the pointer where it is: each button's press, if reported,
    // has come through by then, at the pointer's place.
    const unsigned long marks[] = {desktop->createWindow("mark-a", "Mark", 4243),
                                   desktop->createWindow("mark-b", "Mark", 4244)};
    // Probes of the live check may still be on their way, and a press is told
    // where the pointer is when it comes through: they are all through once a
    // change of the active window made after them is.
    desktop->makeFrontmost(marks[1]);
    ASSERT_TRUE(pumpUntil([&] { return !active.empty() && active.back() == NativeWindowId(marks[1]); }));
    int step = 0;
    for (unsigned button : {2u, 3u, 4u, 5u, 6u, 7u}) {
        SCOPED_TRACE("button " + std::to_string(button));
        const int x = 200 + int(button) * 10;
        XTestFakeMotionEvent(d, -1, x, 400, CurrentTime);
        XFlush(d);
        presses.clear();
        XTestFakeButtonEvent(d, button, True, CurrentTime);
        XTestFakeButtonEvent(d, button, False, CurrentTime);
        XFlush(d);
        const unsigned long mark = marks[step++ % 2];
        desktop->makeFrontmost(mark);
        ASSERT_TRUE(pumpUntil([&] { return !active.empty() && active.back() == NativeWindowId(mark); }));
        const bool wheel = button >= 4 && button <= 7;
        EXPECT_EQ(std::count(presses.begin(), presses.end(), std::make_pair(double(x), 400.0)), wheel ? 0 : 1);
    }
    services->stopWatching();
    for (unsigned long mark : marks) desktop->destroyWindow(mark);
}

// The anchor moves with whatever holds it: by its gravity when its parent
// is resized (a tray shrinking as an icon before it goes), and after it is
// given another parent, with that parent.
TEST_F(X11PanelWindowServicesTest, TheAnchorIsFollowedThroughItsGravityAndANewParent) {
    Display* d = desktop->display();
    const Window root = DefaultRootWindow(d);
    const Window tray = XCreateSimpleWindow(d, root, 100, 700, 200, 40, 0, 0, 0);
    const Window other = XCreateSimpleWindow(d, root, 400, 700, 200, 40, 0, 0, 0);
    XSetWindowAttributes attributes{};
    attributes.win_gravity = EastGravity;
    const Window icon = XCreateWindow(d, tray, 160, 0, 40, 40, 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWWinGravity, &attributes);
    XMapWindow(d, icon);
    XMapWindow(d, tray);
    XMapWindow(d, other);
    XSync(d, False);

    int moves = 0;
    PanelWindowServices::Watch w = watch();
    w.anchorWindow = NativeWindowId(icon);
    w.onAnchorMoved = [&] { ++moves; };
    services->startWatching(w);
    ASSERT_TRUE(watchIsLive());
    // Events reach the watch in the order the server sent them: once a
    // press made now has come through, everything before it has too, and
    // only what follows is counted.
    const auto fromNowOn = [&] {
        presses.clear();
        const bool through = watchIsLive();
        moves = 0;
        return through;
    };

    ASSERT_TRUE(fromNowOn());
    XResizeWindow(d, tray, 160, 40);
    XFlush(d);
    EXPECT_TRUE(pumpUntil([&] { return moves > 0; })) << "the icon moved by its gravity";

    ASSERT_TRUE(fromNowOn());
    XReparentWindow(d, icon, other, 0, 0);
    XFlush(d);
    EXPECT_TRUE(pumpUntil([&] { return moves > 0; })) << "the icon was given another parent";

    ASSERT_TRUE(fromNowOn());
    XMoveWindow(d, other, 300, 700);
    XFlush(d);
    EXPECT_TRUE(pumpUntil([&] { return moves > 0; })) << "the new parent's move";

    services->stopWatching();
    XDestroyWindow(d, tray);
    XDestroyWindow(d, other);
    XSync(d, False);
}

// With no window manager the focus is the X input focus, moved directly;
// a window that is gone is left alone. A prepared window carries its role.
TEST_F(X11PanelWindowServicesTest, TheFocusMovesAndAPanelWindowCarriesItsRole) {
    Display* d = desktop->display();
    const unsigned long first = desktop->createWindow("first", "First", 4444);
    const unsigned long second = desktop->createWindow("second", "Second", 4545);
    desktop->makeFrontmost(first);
    EXPECT_EQ(services->focusedWindow(), std::optional<NativeWindowId>(first));
    services->focus(second);
    EXPECT_EQ(services->focusedWindow(), std::optional<NativeWindowId>(second));
    desktop->destroyWindow(first);
    services->focus(first);
    EXPECT_NE(services->focusedWindow(), std::optional<NativeWindowId>(first));

    services->preparePanelWindow(second, "panel");
    XSync(d, False);
    XTextProperty role{};
    ASSERT_TRUE(XGetTextProperty(d, second, &role, XInternAtom(d, "WM_WINDOW_ROLE", False)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(role.value), role.nitems), "panel");
    XFree(role.value);
    const Atom blur = XInternAtom(d, "_KDE_NET_WM_BLUR_BEHIND_REGION", False);
    const auto hasBlur = [&] {
        XSync(d, False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, second, blur, 0, 16, False, AnyPropertyType, &type, &format, &count, &after, &data);
        if (data) XFree(data);
        return type != None;
    };
    services->setBlurBehind(second, true);
    EXPECT_TRUE(hasBlur());
    services->setBlurBehind(second, false);
    EXPECT_FALSE(hasBlur());
    desktop->destroyWindow(second);
}

// The test desktop runs no compositing manager; one that takes the
// screen's selection is seen at once, and its going too.
TEST_F(X11PanelWindowServicesTest, ACompositorIsTheOwnerOfTheScreensSelection) {
    EXPECT_FALSE(services->isCompositing());
    Display* d = desktop->display();
    const unsigned long manager = desktop->createWindow("compositor", "Compositor", 4343);
    const Atom selection = XInternAtom(d, ("_NET_WM_CM_S" + std::to_string(DefaultScreen(d))).c_str(), False);
    XSetSelectionOwner(d, selection, manager, CurrentTime);
    XSync(d, False);
    EXPECT_TRUE(services->isCompositing());
    XSetSelectionOwner(d, selection, None, CurrentTime);
    XSync(d, False);
    EXPECT_FALSE(services->isCompositing());
    desktop->destroyWindow(manager);
}

} // namespace
} // namespace quillotte::platform
