// The whole application on the test desktop, with nothing faked: quillotte
// is started as a user starts it, a Qt or GTK field of another program has
// the focus, the trigger (right Alt) is held through XTest while the test
// microphone plays a real recording, and the cleaned text ends up in the
// field.
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::FieldToolkit;
using testing::FieldWindowProcess;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

class DictationEndToEnd : public ::testing::TestWithParam<FieldToolkit> {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        work = fs::temp_directory_path() / ("quillotte-e2e-" + std::to_string(getpid()));
        fs::create_directories(work);
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(work, error);
    }

    // "go forward ten meters", with a second of quiet after it.
    std::optional<fs::path> goForward() {
        const fs::path wav = work / "goforward.wav";
        const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                    (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1";
        if (std::system(command.c_str()) != 0) return std::nullopt;
        return wav;
    }

    fs::path work;
};

TEST_P(DictationEndToEnd, HoldingTheTriggerWhileSpeakingPutsTheCleanedTextIntoTheFocusedField) {
    const auto recording = goForward();
    ASSERT_TRUE(recording);
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    auto field = FieldWindowProcess::start({"--text", ""}, GetParam());
    ASSERT_TRUE(field);
    ASSERT_TRUE(testing::eventually([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(desktop->display(), field->window(), &attributes) &&
               attributes.map_state == IsViewable;
    }));
    desktop->makeFrontmost(field->window());

    auto app = AppProcess::start({});
    ASSERT_TRUE(app);
    // Ready to dictate: the trigger is watched and the model is warm.
    ASSERT_TRUE(app->waitForLog("tap running, trigger"));
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));
    EXPECT_TRUE(app->waitForLog(
        "status item waveform: Quillotte; tooltip: Quillotte. Click to open, right-click for the menu."));

    const testing::DesktopMicrophone microphone;
    desktop->press(testing::XKeys::rightAlt);
    ASSERT_TRUE(app->waitUntilHearing(0)) << app->log();
    microphone.queue(*recording);
    ASSERT_TRUE(microphone.waitUntilPlayed(*recording));
    desktop->release(testing::XKeys::rightAlt);

    std::optional<testing::FieldState> state;
    EXPECT_TRUE(testing::eventually(
        [&] {
            state = field->state();
            return state && state->text == "Go forward ten meters.";
        },
        std::chrono::seconds(30)))
        << "the field holds \"" << (state ? state->text : "<nothing>") << "\"";

    // The session went through every stage, and the tray showed it running.
    ASSERT_TRUE(app->waitForLog("pill state done"));
    const std::string log = app->log();
    for (const char* stage :
         {"signpost begin \"listening\"", "signpost begin \"transcribing\"", "signpost begin \"refining\"",
          "signpost begin \"inserting\"", "status item waveform.badge.mic: Quillotte, running"}) {
        EXPECT_NE(log.find(stage), std::string::npos) << stage;
    }
    EXPECT_EQ(app->terminate(), 0);
}

struct WindowBox {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The viewable top-level windows of a process, as the X server has them.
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
        bool ours = XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                       &after, &data) == Success &&
                    items == 1 && format == 32 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
        if (data) XFree(data);
        XWindowAttributes attributes{};
        if (ours && XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found.push_back({children[i], attributes.x, attributes.y, attributes.width, attributes.height});
    }
    if (children) XFree(children);
    return found;
}

// The pill's panel: ours, at least as tall as the capsule (the underline's
// window is a few pixels high). Between dictations it holds the resting mark.
std::optional<WindowBox> pillWindowOf(Display* display, pid_t pid) {
    for (const WindowBox& box : viewableWindowsOf(display, pid))
        if (box.height >= 44 && box.width >= 120) return box;
    return std::nullopt;
}

std::string describeWindowsOf(Display* display, pid_t pid) {
    std::string text;
    for (const WindowBox& box : viewableWindowsOf(display, pid))
        text += " " + std::to_string(box.width) + "x" + std::to_string(box.height) + "+" + std::to_string(box.x) + "+" +
                std::to_string(box.y);
    return text.empty() ? " none" : text;
}

Window inputFocus(Display* display) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

// The real pill on the desktop: the capsule shows in its panel at the bottom
// centre while the trigger is held and the text is on its way, the field
// keeps the keyboard focus all along and gets the text, and once the
// dictation is over the capsule goes (the panel stays with the resting mark,
// whose shape alone is drawn, so the log says which of the two shows).
TEST_P(DictationEndToEnd, ThePillWindowShowsWhileDictatingAndGoesAwayAfter) {
    const auto recording = goForward();
    ASSERT_TRUE(recording);
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    Display* display = desktop->display();
    auto field = FieldWindowProcess::start({"--text", ""}, GetParam());
    ASSERT_TRUE(field);
    ASSERT_TRUE(testing::eventually([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, field->window(), &attributes) && attributes.map_state == IsViewable;
    }));
    desktop->makeFrontmost(field->window());

    auto app = AppProcess::start({});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("tap running, trigger"));
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));
    EXPECT_EQ(app->log().find("pill shown"), std::string::npos) << "the capsule showed before the trigger";
    const Window focusBefore = inputFocus(display);

    const testing::DesktopMicrophone microphone;
    desktop->press(testing::XKeys::rightAlt);
    microphone.queue(*recording);
    ASSERT_TRUE(app->waitForLog("pill shown, panel on screen true"));
    std::optional<WindowBox> capsule;
    EXPECT_TRUE(testing::eventually([&] { return (capsule = pillWindowOf(display, app->pid())).has_value(); }))
        << "no pill window of the application while dictating; windows:" << describeWindowsOf(display, app->pid());
    if (capsule) {
        // Bottom centre of the screen.
        const Screen* screen = DefaultScreenOfDisplay(display);
        EXPECT_NEAR(capsule->x + capsule->width / 2.0, WidthOfScreen(screen) / 2.0, 2.0);
        EXPECT_GT(capsule->y, HeightOfScreen(screen) / 2);
    }
    EXPECT_EQ(inputFocus(display), focusBefore) << "showing the pill moved the keyboard focus";
    ASSERT_TRUE(microphone.waitUntilPlayed(*recording));
    desktop->release(testing::XKeys::rightAlt);

    std::optional<testing::FieldState> state;
    EXPECT_TRUE(testing::eventually(
        [&] {
            state = field->state();
            return state && state->text == "Go forward ten meters.";
        },
        std::chrono::seconds(30)))
        << "the field holds \"" << (state ? state->text : "<nothing>") << "\"";
    ASSERT_TRUE(app->waitForLog("pill dismissed"));
    const std::string log = app->log();
    EXPECT_LT(log.find("pill shown"), log.find("pill state done"));
    EXPECT_LT(log.find("pill state done"), log.find("pill dismissed"));
    EXPECT_EQ(inputFocus(display), focusBefore);
    EXPECT_EQ(app->terminate(), 0);
}

// "ten of clubs" (a real recording): the first dictation of a new home came
// out "I've been up close." and every later one right. It hears what the
// transcribe tool hears, and the next start begins from what was learned.
TEST_F(DictationEndToEnd, TheFirstDictationHearsAsWellAsTheOnesAfterIt) {
    const auto padded = testing::paddedRecording(pocketsphinxData / "cards" / "001.wav", work, 1);
    ASSERT_TRUE(padded);
    const fs::path recording = *padded;
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    auto field = FieldWindowProcess::start({"--text", ""}, FieldToolkit::qt);
    ASSERT_TRUE(field);
    ASSERT_TRUE(testing::eventually([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(desktop->display(), field->window(), &attributes) &&
               attributes.map_state == IsViewable;
    }));
    desktop->makeFrontmost(field->window());
    auto app = AppProcess::start({});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));
    const testing::DesktopMicrophone microphone;
    desktop->press(testing::XKeys::rightAlt);
    ASSERT_TRUE(app->waitUntilHearing(0)) << app->log();
    microphone.queue(recording);
    ASSERT_TRUE(microphone.waitUntilPlayed(recording));
    desktop->release(testing::XKeys::rightAlt);
    std::optional<testing::FieldState> state;
    EXPECT_TRUE(testing::eventually(
        [&] {
            state = field->state();
            return state && state->text == "Ten of clubs.";
        },
        std::chrono::seconds(30)))
        << "the field holds \"" << (state ? state->text : "<nothing>") << "\"";
    ASSERT_TRUE(app->waitForLog("pill state idle"));
    EXPECT_EQ(app->terminate(), 0);
    EXPECT_TRUE(fs::exists(app->home() / "cache" / "pocketsphinx-cepstral-mean"));
}

INSTANTIATE_TEST_SUITE_P(Toolkits, DictationEndToEnd, ::testing::Values(FieldToolkit::qt, FieldToolkit::gtk),
                         [](const auto& info) { return std::string(testing::toolkitName(info.param)); });

} // namespace
} // namespace quillotte

namespace quillotte {
namespace {

TEST(ApplicationStart, ASecondStartAsksTheFirstToShowItselfAndEnds) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto first = testing::AppProcess::start({});
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->waitForLog("launched, onboarding completed"));
    auto second = testing::AppProcess::start({{}, {}, first->home()});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->waitForExit(), 0);
    EXPECT_TRUE(first->waitForLog("reopen, visible windows"));
    // The first takes the starts in turn: once it has logged a third one, the second's answer is over. The
    // tray presentation has no main window to bring forward and leaves its panel as it was.
    auto third = testing::AppProcess::start({{}, {}, first->home()});
    ASSERT_TRUE(third);
    EXPECT_EQ(third->waitForExit(), 0);
    EXPECT_TRUE(first->waitForCount("reopen, visible windows", 2));
    EXPECT_EQ(first->log().find("panel shown"), std::string::npos) << first->log();
    EXPECT_EQ(second->log().find("launched"), std::string::npos);
    EXPECT_EQ(first->terminate(), 0);
}

// A start with the default engines (the recogniser, the rules) maps none of
// the model runtimes: neither their module nor the HTTPS client that only
// the model hub uses.
TEST(ApplicationStart, ADefaultStartMapsNoModelRuntime) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto app = testing::AppProcess::start({});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));
    std::ifstream in("/proc/" + std::to_string(app->pid()) + "/maps");
    const std::string maps((std::istreambuf_iterator<char>(in)), {});
    ASSERT_NE(maps.find("libQt6Core"), std::string::npos) << "the maps are read";
    for (const char* library : {"libquillotte-model-runtimes", "libcurl", "libwhisper", "libllama", "libggml"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped:\n" << maps;
    EXPECT_EQ(app->log().find("the model runtimes are"), std::string::npos) << app->log();
    EXPECT_EQ(app->terminate(), 0);
}

// No display, no session bus, no sound server: it starts, says what is
// missing, and ends cleanly when asked.
TEST(ApplicationStart, WithNothingOfTheDesktopItStillStartsAndSaysWhatIsMissing) {
    auto app = testing::AppProcess::start({{},
                                           {{"DISPLAY", std::nullopt},
                                            {"WAYLAND_DISPLAY", std::nullopt},
                                            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"},
                                            {"PULSE_SERVER", "unix:/nonexistent/pulse"},
                                            {"AT_SPI_BUS_ADDRESS", std::nullopt}},
                                           {}});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("launched, onboarding completed"));
    EXPECT_TRUE(app->waitForLog("no X display with XTest"));
    EXPECT_TRUE(app->waitForLog("no sound server"));
    EXPECT_TRUE(app->waitForLog("the trigger is not running: "));
    // The tooltip says only what the clicks do, also here.
    EXPECT_TRUE(app->waitForLog(
        "status item waveform: Quillotte; tooltip: Quillotte. Click to open, right-click for the menu."));
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
