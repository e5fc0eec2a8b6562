// The whole application on the Wayland test desktop, with nothing faked but
// the desktop's portal: a Qt or GTK field of another program runs as a
// native Wayland client and has the focus, the trigger is the shortcut of
// the stand-in global shortcuts portal, held while the test microphone plays
// a real recording, and the cleaned text ends up in the field, through
// accessibility (the Wayland default), through the compositor's virtual
// keyboard and through paste.
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/Input/VirtualKeyboardKeyPoster.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/ShortcutsPortalProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "Platform/tests/wayland/WaylandDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::FieldToolkit;
using testing::FieldWindowProcess;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

class WaylandDictation : public ::testing::TestWithParam<FieldToolkit> {
protected:
    void SetUp() override {
        QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        work = fs::temp_directory_path() / ("quillotte-wayland-e2e-" + std::to_string(getpid()));
        fs::create_directories(work);
        // The desktop user's keyboard: with none on the seat, GTK never
        // takes the focus.
        wayland = platform::WaylandConnection::open();
        ASSERT_TRUE(wayland);
        userKeyboard = platform::VirtualKeyboardKeyPoster::create(wayland);
        ASSERT_TRUE(userKeyboard);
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

    // Starts the field window and waits until its field has the keyboard
    // focus as the accessibility bus tells it (the compositor gives a new
    // window the focus).
    std::unique_ptr<FieldWindowProcess> focusedField(FieldToolkit toolkit) {
        auto field = FieldWindowProcess::start({"--text", ""}, toolkit);
        if (!field) return nullptr;
        auto access = platform::AtspiTextFieldAccess::create();
        if (!access) {
            ADD_FAILURE() << "no accessibility bus";
            return nullptr;
        }
        if (!testing::eventually([&] { return access->focusedField() != nullptr; })) {
            ADD_FAILURE() << "the field never had the focus on the accessibility bus";
            return nullptr;
        }
        return field;
    }

    // Holds the portal's shortcut while `recording` plays, and returns what
    // the field holds once the expected text is there (or after 30 s).
    std::string dictate(AppProcess& app, testing::ShortcutsPortalProcess& portal, FieldWindowProcess& field,
                        const fs::path& recording, const std::string& expected) {
        const testing::DesktopMicrophone microphone;
        EXPECT_TRUE(portal.press());
        microphone.queue(recording);
        EXPECT_TRUE(app.waitForLog("capture begins"));
        EXPECT_TRUE(microphone.waitUntilPlayed(recording));
        EXPECT_TRUE(portal.release());
        std::optional<testing::FieldState> state;
        testing::eventually(
            [&] {
                state = field.state();
                return state && state->text == expected;
            },
            std::chrono::seconds(30));
        return state ? state->text : "<no answer>";
    }

    // A home whose settings have set-up done and, when given, the default
    // insertion strategy chosen.
    fs::path homeWithStrategy(const char* strategy) {
        const fs::path home = work / "home";
        fs::create_directories(home / "config");
        std::string values = R"("dictation.onboarding.completed": {"bool": true})";
        if (strategy) values += std::string(R"(, "dictation.insertion.defaultStrategy": {"string": ")") + strategy + "\"}";
        std::ofstream(home / "config" / "defaults.json") << R"({"version": 1, "values": {)" << values << "}}";
        return home;
    }

    // The whole road with the given strategy chosen (none: the session's
    // default); `whileRunning` runs after it, before the application ends.
    // The log of the run.
    std::string dictateWith(const char* strategy, const std::function<void()>& whileRunning = {}) {
        const auto recording = goForward();
        EXPECT_TRUE(recording);
        auto portal = testing::ShortcutsPortalProcess::start();
        EXPECT_TRUE(portal);
        auto field = focusedField(GetParam());
        EXPECT_TRUE(field);
        if (!recording || !portal || !field) return {};

        AppProcess::Options options;
        options.home = homeWithStrategy(strategy);
        auto app = AppProcess::start(options);
        EXPECT_TRUE(app);
        if (!app) return {};
        EXPECT_TRUE(app->waitForLog("desktop session: wayland"));
        EXPECT_TRUE(app->waitForLog("tap running, trigger"));
        EXPECT_TRUE(portal->waitUntilBound());
        EXPECT_TRUE(app->waitForLog("the desktop's global shortcut \"dictate\" is bound"));
        EXPECT_TRUE(app->waitForLog("pill notice: Ready. Hold "));

        EXPECT_EQ(dictate(*app, *portal, *field, *recording, "Go forward ten meters."), "Go forward ten meters.");
        EXPECT_TRUE(app->waitForLog("pill state done"));
        if (whileRunning) whileRunning();
        const std::string log = app->log();
        EXPECT_EQ(app->terminate(), 0);
        return log;
    }

    fs::path work;
    std::shared_ptr<platform::WaylandConnection> wayland;
    std::shared_ptr<platform::VirtualKeyboardKeyPoster> userKeyboard;
};

TEST_P(WaylandDictation, HoldingThePortalsShortcutWhileSpeakingWritesTheTextIntoTheFieldThroughAccessibility) {
    const std::string log = dictateWith(nullptr);
    for (const char* stage : {"signpost begin \"listening\"", "signpost begin \"transcribing\"",
                              "signpost begin \"inserting\""})
        EXPECT_NE(log.find(stage), std::string::npos) << stage;
    EXPECT_EQ(log.find("skipping accessibilityWrite"), std::string::npos) << log;
}

TEST_P(WaylandDictation, TheTypedRoadTypesThroughTheVirtualKeyboard) {
    const std::string log = dictateWith("typedUnicode");
    EXPECT_EQ(log.find("skipping typedUnicode"), std::string::npos) << log;
    EXPECT_EQ(log.find("fell back to copy only"), std::string::npos) << log;
    EXPECT_EQ(log.find("typedUnicode failed"), std::string::npos) << log;
}

// A modifier the user holds on the keyboard (here Control, until the text
// is in) does not turn the typed text into shortcuts: the compositor keeps
// the virtual keyboard's modifiers apart from those of the user's keyboard.
TEST_P(WaylandDictation, TextTypedWhileTheUserHoldsAModifierLandsWhole) {
    const auto control = userKeyboard->keyCode(platform::NamedKey::leftControl);
    ASSERT_TRUE(control);
    ASSERT_TRUE(userKeyboard->post(*control, true));
    const std::string log = dictateWith("typedUnicode");
    EXPECT_TRUE(userKeyboard->post(*control, false));
    EXPECT_EQ(log.find("typedUnicode failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("fell back to copy only"), std::string::npos) << log;
}

// Paste as on X11: the text goes on the clipboard, Ctrl+V goes to the
// field through the virtual keyboard, and what the clipboard held before
// comes back after.
TEST_P(WaylandDictation, ThePasteRoadPastesThroughTheDataControlClipboardAndPutsTheOldContentBack) {
    ASSERT_EQ(std::system("wl-copy 'what the user had copied'"), 0);
    std::string clipboard;
    // While the application runs: it holds the restored content now.
    const std::string log = dictateWith("paste", [&] {
        EXPECT_TRUE(testing::eventually([&] {
            FILE* pipe = ::popen("wl-paste --no-newline", "r");
            if (!pipe) return false;
            char buffer[256] = {};
            const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
            ::pclose(pipe);
            clipboard.assign(buffer, n);
            return clipboard == "what the user had copied";
        })) << "the clipboard holds \"" << clipboard << "\"";
    });
    EXPECT_EQ(log.find("skipping paste"), std::string::npos) << log;
    EXPECT_EQ(log.find("paste failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("fell back to copy only"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Toolkits, WaylandDictation, ::testing::Values(FieldToolkit::qt, FieldToolkit::gtk),
                         [](const auto& info) { return std::string(testing::toolkitName(info.param)); });

} // namespace
} // namespace quillotte
