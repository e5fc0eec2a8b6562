// The settings of the running program, changed as a user changes them, and
// the next real dictation into another program's field: a microphone picked
// in the Speech pane is the one the next dictation records from, a speech
// model picked there is the one that hears it, and a chord recorded in the
// Trigger pane starts and ends it. The settings window is opened the way the
// desktop entry's Settings action opens it (a second start with
// --settings); its controls are clicked through XTest where the
// accessibility bus says they are, and the chord is pressed through XTest.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "Platform/Audio/PulseAudioCaptureConnection.h"
#include "Platform/Audio/PulseAudioDeviceCatalog.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::eventually;
using testing::FieldWindowProcess;
namespace XKeys = testing::XKeys;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";
const std::string spoken = "Go forward ten meters.";

class SettingsRoads : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        work = fs::temp_directory_path() / ("quillotte-roads-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        home = work / "home";
        fs::create_directories(home / "config");
        recording = work / "goforward.wav";
        const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                    (pocketsphinxData / "goforward.raw").string() + " " + recording.string() +
                                    " pad 0 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
    }
    void TearDown() override {
        if (app) {
            EXPECT_EQ(app->terminate(), 0);
        }
        std::error_code error;
        fs::remove_all(work, error);
    }

    // Starts the program as a user who finished the setup, with these
    // settings stored, and waits until a dictation can start.
    void start(std::initializer_list<std::pair<std::string, platform::DefaultsValue>> stored) {
        auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        for (const auto& [key, value] : stored) ASSERT_TRUE(defaults->setValue(key, value));
        defaults.reset();
        app = AppProcess::start({{}, {{"QUILLOTTE_LOG_LEVEL", "debug"}}, home});
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->waitForLog("tap running, trigger"));
        ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold ")) << app->log();
    }

    // The settings window, opened as the desktop entry's Settings action
    // opens it; the window's title is the pane it shows.
    std::optional<testing::ShellWindow> openSettings(const std::string& title) {
        auto second = AppProcess::start({{"--settings"}, {}, home});
        if (!second) return std::nullopt;
        EXPECT_EQ(second->waitForExit(), 0) << "the second start hands over and ends";
        EXPECT_TRUE(app->waitForLog("reopen for the settings"));
        std::optional<testing::ShellWindow> found;
        const bool shown = eventually([&] {
            for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
                if (w.isViewable && w.name == title) found = w;
            return found.has_value();
        });
        EXPECT_TRUE(shown) << "no settings window titled " << title;
        // Its controls can be reached before anything is clicked.
        EXPECT_TRUE(
            eventually([&] { return testing::AccessibleTree(app->pid()).screenBox("Settings panes").has_value(); }));
        return found;
    }

    void click(const testing::ScreenBox& box) {
        testing::movePointer(desktop->display(), box.x + box.width / 2, box.y + box.height / 2);
        XTestFakeButtonEvent(desktop->display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(desktop->display(), 1, False, CurrentTime);
        XFlush(desktop->display());
    }

    // Opens the chooser whose menu button is named `menu` and picks its
    // option at `index` with the arrow keys, as the menu lists them.
    ::testing::AssertionResult choose(const std::string& menu, std::size_t index) {
        std::optional<testing::ScreenBox> button;
        if (!eventually([&] { return (button = testing::AccessibleTree(app->pid()).screenBox(menu)).has_value(); }))
            return ::testing::AssertionFailure() << "no " << menu;
        click(*button);
        if (!eventually([&] { return testing::popupOf(desktop->display(), app->pid()).has_value(); }))
            return ::testing::AssertionFailure() << menu << " opened no menu";
        // The menu opens with nothing chosen; the first Down takes the first option.
        for (std::size_t i = 0; i <= index; ++i) desktop->tap(keycode(XK_Down));
        desktop->tap(keycode(XK_Return));
        if (!eventually([&] { return !testing::popupOf(desktop->display(), app->pid()).has_value(); }))
            return ::testing::AssertionFailure() << "the menu of " << menu << " stayed open";
        return ::testing::AssertionSuccess();
    }

    unsigned keycode(unsigned long keysym) { return XKeysymToKeycode(desktop->display(), keysym); }

    // Closes the settings window as a window manager would; the settings
    // reach the running services when it goes.
    ::testing::AssertionResult closeSettings(const testing::ShellWindow& window) {
        testing::requestClose(desktop->display(), window.id);
        const bool gone = eventually([&] {
            for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
                if (w.isViewable && w.id == window.id) return false;
            return true;
        });
        if (!gone) return ::testing::AssertionFailure() << "the settings window stayed";
        return ::testing::AssertionSuccess();
    }

    // One dictation of the recording, played into `microphone`, with the
    // trigger held on `keys`, into a new field of another program; what the
    // field holds afterwards.
    std::string dictate(const testing::DesktopMicrophone& microphone, std::initializer_list<unsigned> keys) {
        auto field = FieldWindowProcess::start({"--text", ""}, testing::FieldToolkit::qt);
        if (!field) return "<no field>";
        EXPECT_TRUE(eventually([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(desktop->display(), field->window(), &a) && a.map_state == IsViewable;
        }));
        desktop->makeFrontmost(field->window());
        const std::size_t hearing = app->dictationsHearing();
        const std::size_t idle = app->countInLog("pill state idle");
        for (unsigned key : keys) desktop->press(key);
        EXPECT_TRUE(app->waitUntilHearing(hearing)) << app->log();
        microphone.queue(recording);
        EXPECT_TRUE(microphone.waitUntilPlayed(recording));
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) desktop->release(*key);
        std::optional<testing::FieldState> state;
        eventually(
            [&] {
                state = field->state();
                return state && state->text == spoken;
            },
            std::chrono::seconds(30));
        // The session is over before anything else is pressed.
        EXPECT_TRUE(eventually([&] { return app->countInLog("pill state idle") > idle; }));
        return state ? state->text : "<no answer>";
    }

    // The speech engine of the newest stored dictation, read from the store
    // files once the program has ended.
    std::string lastStoredEngine() {
        EXPECT_EQ(app->terminate(), 0);
        app.reset();
        ManualScheduler scheduler;
        auto container = testing::openStore(home / "data");
        if (!container) return "<no store>";
        auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
        auto rows = testing::valueOf(testing::runTask(scheduler, history->recentRecords(1)));
        return rows.empty() ? "<no dictation>" : rows[0].speechEngineIdentifier;
    }

    fs::path work, home, recording;
    std::unique_ptr<testing::X11TestDesktop> desktop;
    std::unique_ptr<AppProcess> app;
};

// Where the Speech pane's microphone menu lists a source: after "System
// default", in the sound server's list as the catalogue gives it.
std::optional<std::size_t> menuIndexOfSource(const std::string& uid) {
    auto connection = platform::PulseAudioCaptureConnection::create("quillotte-roads-test");
    if (!connection) return std::nullopt;
    platform::PulseAudioDeviceCatalog catalog(*connection);
    const auto devices = catalog.inputDevices();
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (devices[i].uid == uid) return i + 1;
    return std::nullopt;
}

TEST_F(SettingsRoads, TheMicrophonePickedWhileTheAppRunsIsTheOneTheNextDictationHears) {
    const auto second = menuIndexOfSource("test_mic48");
    ASSERT_TRUE(second) << "the desktop has no test_mic48";
    // The default source (test_mic) keeps playing silence throughout: only a
    // dictation that records from test_mic48 hears the words.
    start({{"dictation.settings.lastPane", platform::DefaultsValue(std::string("voice"))}});
    const auto window = openSettings("Speech");
    ASSERT_TRUE(window);
    ASSERT_TRUE(choose("Change input", *second));
    // The window stays open: the capture takes the pick while it is shown.
    EXPECT_EQ(dictate(testing::DesktopMicrophone("QUILLOTTE_TEST_MIC48_DIR"), {XKeys::rightAlt}), spoken) << app->log();
}

TEST_F(SettingsRoads, TheSpeechModelPickedIsTheOneThatHearsTheNextDictation) {
    start({{"dictation.settings.lastPane", platform::DefaultsValue(std::string("voice"))},
           {"dictation.engine.speech", platform::DefaultsValue(std::string("apple.speech-transcriber"))}});
    const auto window = openSettings("Speech");
    ASSERT_TRUE(window);
    // The first option: "Pocketsphinx, with your dictionary".
    ASSERT_TRUE(choose("Change speech model", 0));
    const std::size_t prepared = app->countInLog("prepared, format");
    ASSERT_TRUE(closeSettings(*window));
    ASSERT_TRUE(app->waitForLog("speech engine switched to apple.dictation-transcriber")) << app->log();
    EXPECT_TRUE(eventually([&] { return app->countInLog("prepared, format") > prepared; }, std::chrono::seconds(60)))
        << "the new engine is warmed up";
    EXPECT_EQ(dictate(testing::DesktopMicrophone(), {XKeys::rightAlt}), spoken) << app->log();
    EXPECT_EQ(lastStoredEngine(), "apple.dictation-transcriber");
}

TEST_F(SettingsRoads, AChordRecordedInTheTriggerPaneStartsAndFinishesADictation) {
    // Chords start from "control+option"; the edit-by-voice chord is
    // "control+shift", so the recorded one is neither.
    start({{"dictation.settings.lastPane", platform::DefaultsValue(std::string("trigger"))},
           {"dictation.trigger.kind", platform::DefaultsValue(std::string("chord"))}});
    ASSERT_TRUE(app->log().find("tap running, trigger control+option") != std::string::npos) << app->log();
    const auto window = openSettings("Trigger");
    ASSERT_TRUE(window);
    ASSERT_TRUE(eventually([&] {
        return testing::AccessibleTree(app->pid()).press(testing::AccessibleElement::button("Record a new chord"));
    }));
    ASSERT_TRUE(eventually([&] {
        return testing::AccessibleTree(app->pid()).has(testing::AccessibleElement::button("Stop recording the chord"));
    }));
    // The recorder reads the modifiers pressed inside the settings window.
    desktop->focusWithoutActiveWindowProperty(window->id);
    desktop->press(XKeys::leftAlt);
    desktop->press(XKeys::leftShift);
    desktop->release(XKeys::leftShift);
    desktop->release(XKeys::leftAlt);
    ASSERT_TRUE(eventually([&] {
        return testing::AccessibleTree(app->pid())
            .press(testing::AccessibleElement::button("Stop recording the chord"));
    }));
    ASSERT_TRUE(closeSettings(*window));
    ASSERT_TRUE(app->waitForLog("tap running, trigger option+shift")) << app->log();
    EXPECT_EQ(dictate(testing::DesktopMicrophone(), {XKeys::leftAlt, XKeys::leftShift}), spoken) << app->log();
}

} // namespace
} // namespace quillotte
