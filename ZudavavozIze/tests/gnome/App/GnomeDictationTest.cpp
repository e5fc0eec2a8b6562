// The whole application on GNOME's compositor (scripts/with-desktop.sh
// --wayland=mutter), with nothing faked but the desktop's portal. mutter
// offers no layer shell, no clipboard control and no virtual keyboard: the
// text is written through accessibility or else copied, and the pill is a
// tool window. The field is a GTK window of another program, a native
// Wayland client; the user's keyboard is mutter's own remote desktop
// keyboard, and the trigger the stand-in portal's shortcut, held while the
// test microphone plays a real recording.
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/MutterRemoteKeyboard.h"
#include "Platform/tests/desktop/helpers/support/ShortcutsPortalProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"
#include "ZudavavozIze/tests/desktop/support/WaylandDictationRig.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
namespace rig = testing::WaylandDictationRig;
using testing::AppProcess;
using testing::FieldToolkit;
using testing::FieldWindowProcess;

constexpr const char* spoken = "Go forward ten meters.";
constexpr std::uint32_t controlKeysym = 0xffe3;
constexpr std::uint32_t endKeysym = 0xff57;

class GnomeDictation : public ::testing::Test {
protected:
    void SetUp() override {
        const char* compositor = std::getenv("QUILLOTTE_DESKTOP_COMPOSITOR");
        if (!compositor || std::string_view(compositor) != "mutter")
            GTEST_SKIP() << "needs scripts/with-desktop.sh --wayland=mutter";
        work = fs::temp_directory_path() / ("quillotte-gnome-e2e-" + std::to_string(::getpid()));
        fs::create_directories(work);
        recording = rig::goForward(work);
        if (!recording) GTEST_SKIP() << "needs pocketsphinx-testdata and sox";
        // Before the field: with no keyboard on the seat, no window has the
        // focus.
        keyboard = testing::MutterRemoteKeyboard::connect();
        ASSERT_TRUE(keyboard);
        portal = testing::ShortcutsPortalProcess::start();
        ASSERT_TRUE(portal);
        field = rig::focusedField(FieldToolkit::gtk);
        ASSERT_TRUE(field);
    }
    void TearDown() override {
        field.reset();
        std::error_code error;
        fs::remove_all(work, error);
    }

    // The application with the given strategy chosen (none: the session's
    // default), once it is ready to dictate.
    std::unique_ptr<AppProcess> startApp(const char* strategy) {
        AppProcess::Options options;
        options.home = rig::homeWithStrategy(work, strategy);
        auto app = AppProcess::start(options);
        if (!app) return nullptr;
        EXPECT_TRUE(app->waitForLog("desktop session: wayland"));
        EXPECT_TRUE(portal->waitUntilBound());
        EXPECT_TRUE(app->waitForLog("the desktop's global shortcut \"dictate\" is bound"));
        EXPECT_TRUE(app->waitForLog("pill notice: Ready. Hold "));
        return app;
    }

    // Whether the field has the keyboard focus, as the accessibility bus
    // and the compositor tell it: a key typed on the user's keyboard lands
    // in it.
    ::testing::AssertionResult fieldHasTheFocus(const std::string& before) {
        auto access = platform::AtspiTextFieldAccess::create();
        if (!access || !access->focusedField())
            return ::testing::AssertionFailure() << "no focused field on the accessibility bus";
        if (!keyboard->type("x")) return ::testing::AssertionFailure() << "x could not be typed";
        std::optional<testing::FieldState> state;
        if (!testing::eventually([&] {
                state = field->state();
                return state && state->text == before + "x";
            }))
            return ::testing::AssertionFailure()
                   << "a key typed went elsewhere: the field holds \"" << (state ? state->text : "<nothing>") << "\"";
        return ::testing::AssertionSuccess();
    }

    fs::path work;
    std::optional<fs::path> recording;
    std::unique_ptr<testing::MutterRemoteKeyboard> keyboard;
    std::unique_ptr<testing::ShortcutsPortalProcess> portal;
    std::unique_ptr<FieldWindowProcess> field;
};

// At start the log says what works here, in the words it uses everywhere:
// the desktop's shortcut, writing through accessibility, no typing and no
// paste, and the pill as a tool window; no X11 road is taken.
TEST_F(GnomeDictation, TheAppSaysWhatWorksOnThisSession) {
    auto app = startApp(nullptr);
    ASSERT_TRUE(app);
    for (const char* line : {
             "on this wayland session: The trigger: your desktop's shortcut \"Hold to dictate\"",
             "Writing into fields: through the accessibility bus.",
             "Typing: the compositor offers no virtual keyboard, so nothing is typed into other applications.",
             "Pasting: the compositor offers no clipboard control, so nothing is pasted into other applications, "
             "nor copied while one of them has the focus; the text stays in History.",
             "the compositor offers no layer shell (zwlr_layer_shell_v1): the pill is an always-on-top tool window",
         })
        EXPECT_TRUE(app->waitForLog(line)) << line << "\n" << app->log();
    EXPECT_EQ(app->log().find("X server"), std::string::npos) << app->log();
    // mutter gives the pill's window the focus when it first shows (the
    // notice at start), and the window goes for the rest of the run.
    EXPECT_TRUE(app->waitForLog("the compositor gave the pill's window the keyboard focus: the window is withdrawn"))
        << app->log();
    EXPECT_EQ(app->terminate(), 0);
}

// A dictation lands in the GTK field through accessibility, and the pill
// that shows meanwhile leaves the keyboard focus with the field.
TEST_F(GnomeDictation, ADictationLandsInTheGtkFieldThroughAccessibilityAndTheFieldKeepsTheFocus) {
    auto app = startApp(nullptr);
    ASSERT_TRUE(app);
    EXPECT_EQ(rig::dictate(*app, *portal, *field, *recording, spoken), spoken) << app->log();
    EXPECT_TRUE(app->waitForLog("pill shown, panel on screen")) << app->log();
    EXPECT_TRUE(app->waitForLog("pill state done"));
    EXPECT_TRUE(fieldHasTheFocus(spoken)) << app->log();
    const std::string log = app->log();
    EXPECT_EQ(log.find("skipping accessibilityWrite"), std::string::npos) << log;
    EXPECT_EQ(log.find("fell back to copy only"), std::string::npos) << log;
    EXPECT_EQ(app->terminate(), 0);
}

// With typing chosen, which this compositor cannot do, nor paste, the
// text cannot be copied either: mutter takes the clipboard only from the
// window with the keyboard focus. The application says so instead of
// claiming a copy, keeps the text in History, and leaves what the user had
// copied on the clipboard.
TEST_F(GnomeDictation, WhereNothingCanWriteIntoTheFieldTheAppSaysTheTextCouldNotBeCopied) {
    ASSERT_TRUE(keyboard->type("mine"));
    ASSERT_TRUE(keyboard->post(controlKeysym, true));
    ASSERT_TRUE(keyboard->type("ac"));
    ASSERT_TRUE(keyboard->post(controlKeysym, false));
    ASSERT_TRUE(keyboard->post(endKeysym, true));
    ASSERT_TRUE(keyboard->post(endKeysym, false));
    auto app = startApp("typedUnicode");
    ASSERT_TRUE(app);
    EXPECT_EQ(rig::dictate(*app, *portal, *field, *recording, "mine"), "mine");
    for (const char* line : {"skipping typedUnicode", "skipping paste",
                             "copy only failed as well: the clipboard refused the text", "wrote dictation words=4"})
        EXPECT_TRUE(app->waitForLog(line)) << line << "\n" << app->log();
    EXPECT_EQ(app->log().find("fell back to copy only"), std::string::npos) << app->log();
    ASSERT_TRUE(keyboard->post(controlKeysym, true));
    ASSERT_TRUE(keyboard->type("v"));
    ASSERT_TRUE(keyboard->post(controlKeysym, false));
    std::optional<testing::FieldState> state;
    EXPECT_TRUE(testing::eventually([&] {
        state = field->state();
        return state && state->text == "minemine";
    })) << "the field holds \""
        << (state ? state->text : "<nothing>") << "\"";
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
