// The panel's watch on the test desktop: real XTest presses anywhere, the
// active window set on the root as a window manager sets it, and Escape,
// each reported on the main thread only while a watch runs.
#include "Platform/Panel/X11PanelWindowServices.h"

#include "Platform/Qt/QtMainExecutor.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quillotte::platform {
namespace {

constexpr unsigned keyEscape = 9;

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
        w.onEscape = [this] { ++escapes; };
        return w;
    }

    QtMainExecutor main;
    std::unique_ptr<testing::X11TestDesktop> desktop;
    std::unique_ptr<X11PanelWindowServices> services;
    std::vector<std::pair<double, double>> presses;
    std::vector<std::optional<NativeWindowId>> active;
    int escapes = 0;
};

TEST_F(X11PanelWindowServicesTest, PressesActivationsAndEscapeReachTheWatchAndNothingAfterItStops) {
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

    desktop->tap(keyEscape);
    ASSERT_TRUE(pumpUntil([&] { return escapes == 1; }));

    services->stopWatching();
    EXPECT_FALSE(services->isWatching());
    const auto pressesBefore = presses.size();
    click(100, 100);
    desktop->tap(keyEscape);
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
    EXPECT_EQ(escapes, 1);
    services->stopWatching();
    desktop->destroyWindow(other);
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
