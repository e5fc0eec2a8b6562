// A new user's start under a real window manager (openbox), which puts every
// window into a frame of its own: the set-up window's Accessibility step opens
// the desktop's settings (a stand-in "gnome-control-center" on the PATH that
// shows one window of that class), and the guide card finds that window among
// the window manager's clients and stands beside its frame.
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"
#include "ZudavavozIze/tests/desktop/support/OpenboxProcess.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;

constexpr unsigned returnKey = 36;

bool setAccessibilityBus(bool enabled) {
    const std::string command = std::string("dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                                            "org.freedesktop.DBus.Properties.Set string:org.a11y.Status "
                                            "string:IsEnabled variant:boolean:") +
                                (enabled ? "true" : "false") + " >/dev/null";
    return std::system(command.c_str()) == 0;
}

struct BusRestorer {
    ~BusRestorer() { setAccessibilityBus(true); }
};

// A managed window: its client, where the client stands on the root, and
// the frame the window manager draws around it.
struct Client {
    Window window = 0;
    std::string name;
    std::string className;
    long pid = 0;
    int x = 0, y = 0, width = 0, height = 0;
    long left = 0, right = 0, top = 0, bottom = 0;
    int frameRight() const { return x + width + int(right); }
    int frameLeft() const { return x - int(left); }
};

std::vector<unsigned long> cardinals(Display* display, Window window, const char* name, Atom type, long count) {
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, count, False, type, &actual, &format,
                           &items, &after, &data) == Success &&
        data && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + items);
    }
    if (data) XFree(data);
    return values;
}

std::vector<Client> clients(Display* display) {
    std::vector<Client> found;
    const Window root = DefaultRootWindow(display);
    for (const unsigned long id : cardinals(display, root, "_NET_CLIENT_LIST", XA_WINDOW, 1024)) {
        Client c;
        c.window = id;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, id, &attributes) || attributes.map_state != IsViewable) continue;
        Window child = 0;
        XTranslateCoordinates(display, id, root, 0, 0, &c.x, &c.y, &child);
        c.width = attributes.width;
        c.height = attributes.height;
        if (const auto pid = cardinals(display, id, "_NET_WM_PID", XA_CARDINAL, 1); !pid.empty()) c.pid = long(pid[0]);
        if (const auto e = cardinals(display, id, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4); e.size() == 4) {
            c.left = long(e[0]);
            c.right = long(e[1]);
            c.top = long(e[2]);
            c.bottom = long(e[3]);
        }
        char* name = nullptr;
        if (XFetchName(display, id, &name) && name) {
            c.name = name;
            XFree(name);
        }
        XClassHint hint{};
        if (XGetClassHint(display, id, &hint)) {
            if (hint.res_name) c.className = hint.res_name;
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
        }
        found.push_back(c);
    }
    return found;
}

std::optional<Client> clientWhere(Display* display, const std::function<bool(const Client&)>& wanted) {
    for (const Client& c : clients(display))
        if (wanted(c)) return c;
    return std::nullopt;
}

TEST(FirstStartUnderOpenbox, TheAccessibilityStepOpensTheSettingsAndTheGuideCardStandsBesideThem) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    Display* display = desktop->display();
    auto openbox = testing::OpenboxProcess::start(display);
    ASSERT_TRUE(openbox) << "openbox did not start (package openbox)";

    // The desktop's settings program: one window of its class, 700 × 500.
    const fs::path bin = fs::temp_directory_path() / ("quillotte-settings-" + std::to_string(::getpid()));
    fs::create_directories(bin);
    {
        std::ofstream script(bin / "gnome-control-center");
        script << "#!/bin/sh\n"
                  "exec /usr/bin/xmessage -name gnome-control-center -geometry 700x500+60+120 "
                  "\"Accessibility settings ($1)\"\n";
    }
    fs::permissions(bin / "gnome-control-center", fs::perms::owner_all);

    // Only Accessibility is missing.
    BusRestorer restorer;
    ASSERT_TRUE(setAccessibilityBus(false));
    auto app = AppProcess::start({{}, {{"PATH", bin.string()}, {"XDG_CURRENT_DESKTOP", "GNOME"}}, {}, false});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("setup window shown at step welcome", std::chrono::seconds(60)));
    std::optional<Client> setup;
    ASSERT_TRUE(testing::eventually([&] {
        return (setup = clientWhere(
                    display, [&](const Client& c) { return c.pid == app->pid() && c.name == "Set up Quillotte"; }))
            .has_value();
    }));
    EXPECT_GT(setup->top, 0) << "openbox frames the set-up window";
    // Opening set-up brings the application forward: the window manager
    // makes the set-up window the active one.
    EXPECT_TRUE(testing::eventually([&] {
        const auto active = cardinals(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW, 1);
        return !active.empty() && active[0] == setup->window;
    })) << "the set-up window did not become the active window";
    desktop->makeFrontmost(setup->window);
    desktop->tap(returnKey); // "Start"
    ASSERT_TRUE(app->waitForLog("setup step accessibility", std::chrono::seconds(30)));

    // "Open Settings" starts the desktop's settings at its page.
    desktop->makeFrontmost(setup->window);
    desktop->tap(returnKey);
    ASSERT_TRUE(app->waitForLog("sent to System Settings for step 4"));
    std::optional<Client> settings, card;
    ASSERT_TRUE(testing::eventually([&] {
        return (settings = clientWhere(display, [](const Client& c) { return c.className == "gnome-control-center"; }))
            .has_value();
    })) << "the stand-in settings window never came up";
    ASSERT_TRUE(testing::eventually([&] {
        return (card = clientWhere(display,
                                   [&](const Client& c) { return c.pid == app->pid() && c.name == "Quillotte guide"; }))
            .has_value();
    })) << "the guide card never found the settings window inside its frame";
    // The card's panel is 312 × 118 with a 22-point shadow margin; its arrow
    // side stands 18 points off the settings window's frame, on its right
    // (there is room there), its middle within the window's height.
    ASSERT_TRUE(testing::eventually([&] {
        card =
            clientWhere(display, [&](const Client& c) { return c.pid == app->pid() && c.name == "Quillotte guide"; });
        return card && card->x + 22 == settings->frameRight() + 18;
    })) << "card at "
        << (card ? card->x : -1) << ", settings frame ends at " << settings->frameRight();
    EXPECT_EQ(card->width, 312);
    EXPECT_EQ(card->height, 118);
    const int middle = card->y + card->height / 2;
    EXPECT_GT(middle, settings->y);
    EXPECT_LT(middle, settings->y + settings->height);
    EXPECT_EQ(app->log().find("could not open the desktop's settings"), std::string::npos);

    // The grant arrives: the step passes and the card goes.
    ASSERT_TRUE(setAccessibilityBus(true));
    ASSERT_TRUE(app->waitForLog("setup step speechModel", std::chrono::seconds(30)));
    EXPECT_TRUE(testing::eventually([&] {
        return !clientWhere(display, [&](const Client& c) {
                    return c.pid == app->pid() && c.name == "Quillotte guide";
                }).has_value();
    }));
    EXPECT_EQ(app->terminate(), 0);
    // The stand-in goes with its window.
    XKillClient(display, settings->window);
    XSync(display, False);
    fs::remove_all(bin);
}

} // namespace
} // namespace quillotte
