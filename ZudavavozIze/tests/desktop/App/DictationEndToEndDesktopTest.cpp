// The whole application on the test desktop, with nothing faked: quillotte
// is started as a user starts it, a Qt or GTK field of another program has
// the focus, the trigger (right Alt) is held through XTest while the test
// microphone plays a real recording, and the cleaned text ends up in the
// field.
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>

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
    EXPECT_TRUE(app->waitForLog("status item waveform: Quillotte Hold "));

    const testing::DesktopMicrophone microphone;
    desktop->press(testing::XKeys::rightAlt);
    microphone.queue(*recording);
    ASSERT_TRUE(app->waitForLog("capture begins"));
    ASSERT_TRUE(microphone.waitUntilPlayed(*recording));
    desktop->release(testing::XKeys::rightAlt);

    std::optional<testing::FieldState> state;
    EXPECT_TRUE(testing::eventually([&] {
        state = field->state();
        return state && state->text == "Go forward ten meters.";
    }, std::chrono::seconds(30))) << "the field holds \"" << (state ? state->text : "<nothing>") << "\"";

    // The session went through every stage, and the tray showed it running.
    ASSERT_TRUE(app->waitForLog("pill state done"));
    const std::string log = app->log();
    for (const char* stage : {"signpost begin \"listening\"", "signpost begin \"transcribing\"",
                              "signpost begin \"refining\"", "signpost begin \"inserting\"",
                              "status item waveform.badge.mic: Quillotte, running"}) {
        EXPECT_NE(log.find(stage), std::string::npos) << stage;
    }
    EXPECT_EQ(app->terminate(), 0);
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
    EXPECT_EQ(second->log().find("launched"), std::string::npos);
    EXPECT_EQ(first->terminate(), 0);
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
    EXPECT_TRUE(app->waitForLog("status item waveform: Quillotte The trigger is not running: "));
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
