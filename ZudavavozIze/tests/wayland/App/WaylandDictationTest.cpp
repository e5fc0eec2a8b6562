// The whole application on the Wayland test desktop, with nothing faked but
// the desktop's portal: a Qt or GTK field of another program runs as a
// native Wayland client and has the focus, the trigger is the shortcut of
// the stand-in global shortcuts portal, held while the test microphone plays
// a real recording, and the cleaned text ends up in the field.
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/ShortcutsPortalProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "Platform/tests/wayland/WaylandDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

    fs::path work;
};

TEST_P(WaylandDictation, HoldingThePortalsShortcutWhileSpeakingWritesTheTextIntoTheFieldThroughAccessibility) {
    const auto recording = goForward();
    ASSERT_TRUE(recording);
    auto portal = testing::ShortcutsPortalProcess::start();
    ASSERT_TRUE(portal);
    auto field = focusedField(GetParam());
    ASSERT_TRUE(field);

    auto app = AppProcess::start({});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("desktop session: wayland"));
    ASSERT_TRUE(app->waitForLog("tap running, trigger"));
    ASSERT_TRUE(portal->waitUntilBound());
    ASSERT_TRUE(app->waitForLog("the desktop's global shortcut \"dictate\" is bound"));
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));

    EXPECT_EQ(dictate(*app, *portal, *field, *recording, "Go forward ten meters."), "Go forward ten meters.");
    ASSERT_TRUE(app->waitForLog("pill state done"));
    const std::string log = app->log();
    for (const char* stage : {"signpost begin \"listening\"", "signpost begin \"transcribing\"",
                              "signpost begin \"inserting\""})
        EXPECT_NE(log.find(stage), std::string::npos) << stage;
    EXPECT_EQ(app->terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Toolkits, WaylandDictation, ::testing::Values(FieldToolkit::qt, FieldToolkit::gtk),
                         [](const auto& info) { return std::string(testing::toolkitName(info.param)); });

} // namespace
} // namespace quillotte
