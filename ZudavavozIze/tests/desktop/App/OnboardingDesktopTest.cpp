// A new user's first start on the test desktop: the set-up window opens by
// itself, waits for each grant the desktop really withholds (the sound
// server stopped, the accessibility bus switched off), passes each step as
// the grant is given, points at our help page with the guide card, and ends
// on the practice field, into which a real dictation (the trigger held
// through XTest while the test microphone plays a recording) types its words.
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";
constexpr unsigned returnKey = 36;
constexpr unsigned tabKey = 23;
constexpr unsigned spaceKey = 65;

bool setAccessibilityBus(bool enabled) {
    const std::string command = std::string("dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                                            "org.freedesktop.DBus.Properties.Set string:org.a11y.Status "
                                            "string:IsEnabled variant:boolean:") +
                                (enabled ? "true" : "false") + " >/dev/null";
    return std::system(command.c_str()) == 0;
}

// Gives back what the test took from the desktop, even when it fails.
struct DesktopRestorer {
    pid_t pulse = 0;
    ~DesktopRestorer() {
        if (pulse > 0) ::kill(pulse, SIGCONT);
        setAccessibilityBus(true);
    }
};

struct WindowBox {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string name;
};

std::vector<WindowBox> viewableWindowsOf(Display* display, pid_t pid) {
    std::vector<WindowBox> found;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool ours = XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                             &items, &after, &data) == Success &&
                          items == 1 && format == 32 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
        if (data) XFree(data);
        XWindowAttributes attributes{};
        if (!ours || !XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        WindowBox box{children[i], attributes.x, attributes.y, attributes.width, attributes.height, {}};
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            box.name = name;
            XFree(name);
        }
        found.push_back(box);
    }
    if (children) XFree(children);
    return found;
}

std::optional<WindowBox> windowNamed(Display* display, pid_t pid, const std::string& name) {
    for (const WindowBox& box : viewableWindowsOf(display, pid))
        if (box.name == name) return box;
    return std::nullopt;
}

TEST(FirstStart, TheSetUpWindowFollowsTheGrantsAndItsPracticeFieldTakesARealDictation) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    const char* pulsePid = std::getenv("QUILLOTTE_PULSE_PID");
    ASSERT_NE(pulsePid, nullptr);
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    Display* display = desktop->display();

    // The sound server hangs and the accessibility bus is off: nothing granted yet.
    DesktopRestorer restorer;
    ASSERT_TRUE(setAccessibilityBus(false));
    restorer.pulse = pid_t(std::atol(pulsePid));
    ASSERT_EQ(::kill(restorer.pulse, SIGSTOP), 0);

    // No settings program on the PATH: the help page of our own.
    auto app = AppProcess::start({{}, {{"PATH", "/nonexistent"}}, {}, false});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("setup window shown at step welcome", std::chrono::seconds(60)));
    std::optional<WindowBox> setup;
    ASSERT_TRUE(testing::eventually(
        [&] { return (setup = windowNamed(display, app->pid(), "Set up Quillotte")).has_value(); }));
    EXPECT_GE(setup->width, 620);
    EXPECT_GE(setup->height, 520);
    desktop->makeFrontmost(setup->window);

    // Return is "Start".
    desktop->tap(returnKey);
    ASSERT_TRUE(app->waitForLog("setup step microphone"));
    desktop->tap(returnKey); // "Allow the microphone": the server does not answer
    EXPECT_EQ(app->log().find("setup step inputMonitoring"), std::string::npos);

    // The sound server comes back: the microphone, then Input Monitoring
    // (held on X11) pass by themselves, and Accessibility waits.
    ASSERT_EQ(::kill(restorer.pulse, SIGCONT), 0);
    restorer.pulse = 0;
    ASSERT_TRUE(app->waitForLog("grants: microphone=true", std::chrono::seconds(30)));
    ASSERT_TRUE(app->waitForLog("setup step inputMonitoring"));
    ASSERT_TRUE(app->waitForLog("setup step accessibility"));
    EXPECT_EQ(app->log().find("setup step speechModel"), std::string::npos);

    // "Open Settings": no settings program here, so our help page,
    // with the guide card beside it.
    desktop->tap(returnKey);
    ASSERT_TRUE(app->waitForLog("sent to System Settings for step 4"));
    std::optional<WindowBox> help, card;
    EXPECT_TRUE(testing::eventually(
        [&] { return (help = windowNamed(display, app->pid(), "Quillotte settings help")).has_value(); }));
    EXPECT_TRUE(
        testing::eventually([&] { return (card = windowNamed(display, app->pid(), "Quillotte guide")).has_value(); }));
    if (help && card) {
        // Beside the page on its right, 18 points off its edge (the card's
        // panel keeps a 22-point margin for its shadow).
        EXPECT_EQ(card->width, 312);
        EXPECT_EQ(card->height, 118);
        EXPECT_EQ(card->x + 22, help->x + help->width + 18);
    }

    // Accessibility switched on: the step passes and the card goes.
    ASSERT_TRUE(setAccessibilityBus(true));
    ASSERT_TRUE(
        app->waitForLog("grants: microphone=true inputMonitoring=true accessibility=true needsRestartToType=false"));
    ASSERT_TRUE(app->waitForLog("setup step speechModel"));
    EXPECT_TRUE(testing::eventually([&] { return !windowNamed(display, app->pid(), "Quillotte guide").has_value(); }));

    // No Whisper model here: "Use the built-in recogniser for now", the first button.
    desktop->makeFrontmost(setup->window);
    desktop->tap(tabKey);
    desktop->tap(spaceKey);
    ASSERT_TRUE(app->waitForLog("setup step done"));

    // The practice field has the focus: a real dictation lands in it.
    // Ready to dictate: the recogniser is prepared.
    ASSERT_TRUE(app->waitForLog("prepared, format", std::chrono::seconds(60)));
    const fs::path wav = app->home() / "goforward.wav";
    ASSERT_EQ(std::system(("sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                           (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1")
                              .c_str()),
              0);
    const testing::DesktopMicrophone microphone;
    desktop->press(testing::XKeys::rightAlt);
    ASSERT_TRUE(app->waitUntilHearing(0)) << app->log();
    microphone.queue(wav);
    ASSERT_TRUE(microphone.waitUntilPlayed(wav));
    desktop->release(testing::XKeys::rightAlt);

    auto fields = platform::AtspiTextFieldAccess::create();
    ASSERT_TRUE(fields);
    std::optional<std::string> text;
    EXPECT_TRUE(testing::eventually(
        [&] {
            auto field = fields->focusedField();
            text = field ? field->value() : std::nullopt;
            return text && *text == "Go forward ten meters.";
        },
        std::chrono::seconds(30)))
        << "the practice field holds \"" << (text ? *text : "<nothing>") << "\"";
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
