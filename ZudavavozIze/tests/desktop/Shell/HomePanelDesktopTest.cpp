// The tray's panel of the real process on the test desktop: a left click on
// the icon in trayer's tray drops the panel beside the icon with the
// keyboard focus, a click elsewhere or Escape takes it away, and the field
// the user was typing in gets the focus back.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace quillotte {
namespace {

using testing::eventually;

constexpr unsigned keyEscape = 9;

// One dictation an hour ago, so the History page shows its list and search.
void writeOneDictation(const std::filesystem::path& dataFolder) {
    ManualScheduler scheduler;
    auto container = testing::openStore(dataFolder);
    ASSERT_TRUE(container);
    auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    const double now = double(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    DictationDraft draft;
    draft.identifier = Uuid::random();
    draft.createdAt = Date::fromUnixSeconds(now - 3600);
    draft.timeZone = TimeZone::current();
    draft.rawTranscript = "the dog ran all the way home";
    draft.cleanedText = "The dog ran all the way home.";
    draft.insertedText = draft.cleanedText;
    draft.targetBundleIdentifier = "org.gnome.TextEditor";
    draft.appCategory = "prose";
    draft.speechDuration = seconds(3);
    draft.speechEngineIdentifier = "apple.dictation-transcriber";
    draft.insertionStrategy = "accessibilityWrite";
    ASSERT_TRUE(testing::runTask(scheduler, history->recordDictation(draft)));
}

class HomePanelOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
    }
    Window focused() {
        Window window = 0;
        int revert = 0;
        XGetInputFocus(desktop->display(), &window, &revert);
        return window;
    }
    unsigned long centrePixel(const testing::ShellWindow& window) {
        XImage* image = XGetImage(desktop->display(), DefaultRootWindow(desktop->display()), window.x + window.width / 2,
                                  window.y + window.height / 3, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return pixel;
    }
    std::optional<testing::ShellWindow> panel() { return testing::panelOf(desktop->display(), app->pid()); }

    std::unique_ptr<testing::X11TestDesktop> desktop;
    std::unique_ptr<testing::AppProcess> app;
};

TEST_F(HomePanelOnDesktop, TheIconDropsThePanelAClickElsewhereOrEscapeTakesItAndTheFieldGetsTheFocusBack) {
    auto field = testing::FieldWindowProcess::start({});
    ASSERT_TRUE(field);
    desktop->makeFrontmost(field->window());
    app = testing::AppProcess::start({});
    ASSERT_TRUE(app);
    std::optional<testing::ShellWindow> icon;
    ASSERT_TRUE(icon = testing::waitForTrayIcon(desktop->display(), app->pid()));
    ASSERT_EQ(focused(), field->window());

    testing::clickCentre(desktop->display(), *icon, 1);
    ASSERT_TRUE(app->waitForLog("panel shown"));
    std::optional<testing::ShellWindow> shown;
    ASSERT_TRUE(eventually([&] { return (shown = panel()).has_value(); }));
    // The tray is at the bottom: the panel stands over the icon with its
    // arrow between them, and reaches it sideways.
    EXPECT_LE(shown->y + shown->height + 10, icon->y);
    EXPECT_GE(shown->y + shown->height + 14, icon->y) << "close over the icon";
    EXPECT_LE(shown->x, icon->x + icon->width);
    EXPECT_GE(shown->x + shown->width, icon->x);
    EXPECT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), shown->id); }))
        << "the panel takes the focus\n"
        << testing::describeWindows(desktop->display(), app->pid());
    // Its home page, once the model has read the empty history: a first run.
    EXPECT_TRUE(eventually([&] {
        return testing::AccessibleTree(app->pid()).has(testing::AccessibleElement("Your first dictation").hiddenToo());
    }));
    EXPECT_TRUE(testing::AccessibleTree(app->pid())
                    .has(testing::AccessibleElement("Ready Hold right Alt to dictate.").hiddenToo()));
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR")) {
        // Once the page is drawn (the window is black until then).
        EXPECT_TRUE(eventually([&] { return centrePixel(*shown) != 0; }));
        EXPECT_TRUE(eventually([&] {
            return testing::saveScreenArea(desktop->display(), shown->x - 8, shown->y - 8, shown->width + 16,
                                           shown->height + 36, std::string(dir) + "/home-panel.png");
        }));
    }

    // A click in another application's window closes it.
    testing::movePointer(desktop->display(), 40, 40);
    testing::clickCentre(desktop->display(), {field->window(), "", "", 20, 20, 40, 40, true, false, false, ""}, 1);
    ASSERT_TRUE(app->waitForLog("panel hidden"));
    EXPECT_TRUE(eventually([&] { return !panel().has_value(); }));
    EXPECT_EQ(focused(), field->window());

    // Escape closes it too; the field still has the focus.
    testing::clickCentre(desktop->display(), *icon, 1);
    ASSERT_TRUE(eventually([&] { return (shown = panel()).has_value(); }));
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), shown->id); }));
    desktop->tap(keyEscape);
    EXPECT_TRUE(eventually([&] { return !panel().has_value(); }));
    EXPECT_EQ(focused(), field->window());
}

// What is typed while the panel is up goes to the panel: its History page's
// search field takes it, the user's field gets none of it. Escape is the
// panel's only while it has the focus: with the focus moved to another
// window, the key is that window's and the panel stays.
TEST_F(HomePanelOnDesktop, ItsSearchFieldTakesKeysAndEscapeIsItsOnlyWhileItHasTheFocus) {
    testing::TemporaryFolder home;
    ASSERT_NO_FATAL_FAILURE(writeOneDictation(home.path() / "data"));
    auto field = testing::FieldWindowProcess::start({});
    ASSERT_TRUE(field);
    desktop->makeFrontmost(field->window());
    testing::AppProcess::Options options;
    options.home = home.path();
    app = testing::AppProcess::start(options);
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("the history holds 1 dictations")) << app->log();
    std::optional<testing::ShellWindow> icon;
    ASSERT_TRUE(icon = testing::waitForTrayIcon(desktop->display(), app->pid()));
    // The History page, from the tray menu by the keyboard: "History…" is
    // the fifth row from the bottom.
    testing::clickCentre(desktop->display(), *icon, 3);
    ASSERT_TRUE(eventually([&] { return testing::popupOf(desktop->display(), app->pid()).has_value(); }));
    for (int i = 0; i < 5; ++i) desktop->tap(XKeysymToKeycode(desktop->display(), XK_Up));
    desktop->tap(XKeysymToKeycode(desktop->display(), XK_Return));
    ASSERT_TRUE(app->waitForLog("panel shown")) << app->log();
    std::optional<testing::ShellWindow> shown;
    ASSERT_TRUE(eventually([&] { return (shown = panel()).has_value(); }));
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), shown->id); }))
        << testing::describeWindows(desktop->display(), app->pid());

    const testing::AccessibleTree tree(app->pid());
    const testing::AccessibleElement search("Search your dictations");
    std::optional<testing::ScreenBox> box;
    ASSERT_TRUE(eventually([&] { return (box = tree.screenBox(search)).has_value(); }));
    testing::clickCentre(desktop->display(),
                         {0, "", "", box->x, box->y, box->width, box->height, true, false, false, ""}, 1);
    ASSERT_TRUE(eventually([&] { return tree.text(search) == std::string(); }));
    for (KeySym key : {XK_d, XK_o, XK_g}) desktop->tap(XKeysymToKeycode(desktop->display(), key));
    EXPECT_TRUE(eventually([&] { return tree.text(search) == std::string("dog"); })) << tree.text(search).value_or("");
    EXPECT_EQ(field->state().value_or(testing::FieldState{"?"}).text, "") << "the user's field got the keys";

    // The focus moves to the user's field (no window manager tells of it):
    // Escape and what follows are the field's, and the panel stays.
    desktop->focusWithoutActiveWindowProperty(field->window());
    desktop->tap(keyEscape);
    desktop->tap(XKeysymToKeycode(desktop->display(), XK_x));
    ASSERT_TRUE(eventually([&] { return field->state().value_or(testing::FieldState{}).text == "x"; }));
    EXPECT_TRUE(panel().has_value()) << "Escape in another window closed the panel";
    EXPECT_EQ(app->countInLog("panel hidden"), 0u);

    // Another application coming forward closes it.
    desktop->makeFrontmost(field->window());
    EXPECT_TRUE(app->waitForLog("panel hidden")) << app->log();
    EXPECT_TRUE(eventually([&] { return !panel().has_value(); }));
    EXPECT_EQ(focused(), field->window()) << "it keeps the focus it was given";
    app.reset(); // before its home goes
}

// The invitation to the voice course that the main window's home put up is
// on the panel's home too when the tray icon opens it the same day: one
// card for both, not one each of which only the first may show.
TEST_F(HomePanelOnDesktop, ThePanelShowsTheInvitationTheMainWindowPutUp) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("quillotte-panel-invitation-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "config");
    std::ofstream(home / "config" / "defaults.json")
        << R"({"version": 1, "values": {"dictation.onboarding.completed": {"bool": true}, )"
        << R"("dictation.presentation.mode": {"string": "menuBarPanel"}}})";
    testing::AppProcess::Options options;
    options.home = home;
    app = testing::AppProcess::start(options);
    ASSERT_TRUE(app);
    std::optional<testing::ShellWindow> icon;
    ASSERT_TRUE(icon = testing::waitForTrayIcon(desktop->display(), app->pid()));
    // The main window, from the tray menu by the keyboard (Qt leaves its
    // popups out of the accessibility tree): the sixth row from the bottom.
    testing::clickCentre(desktop->display(), *icon, 3);
    ASSERT_TRUE(eventually([&] { return testing::popupOf(desktop->display(), app->pid()).has_value(); }))
        << "the tray menu did not open";
    for (int i = 0; i < 6; ++i) desktop->tap(XKeysymToKeycode(desktop->display(), XK_Up));
    desktop->tap(XKeysymToKeycode(desktop->display(), XK_Return));
    ASSERT_TRUE(eventually([&] { return testing::mainWindowOf(desktop->display(), app->pid()).has_value(); }))
        << app->log();
    const std::string invitation = "Teach Quillotte your voice.";
    ASSERT_TRUE(eventually([&] {
        return testing::AccessibleTree(app->pid()).has(testing::AccessibleElement(invitation).hiddenToo());
    })) << "the main window's home shows the invitation";
    // Closed, the main window shows nothing; the panel's first opening
    // then shows the card the main window put up.
    auto window = testing::mainWindowOf(desktop->display(), app->pid());
    ASSERT_TRUE(window);
    testing::requestClose(desktop->display(), window->id);
    ASSERT_TRUE(eventually([&] { return !testing::mainWindowOf(desktop->display(), app->pid()).has_value(); }));
    ASSERT_FALSE(testing::AccessibleTree(app->pid()).has(testing::AccessibleElement(invitation)));
    testing::clickCentre(desktop->display(), *icon, 1);
    ASSERT_TRUE(app->waitForLog("panel shown")) << app->log();
    EXPECT_TRUE(eventually([&] {
        return panel().has_value() && testing::AccessibleTree(app->pid()).has(testing::AccessibleElement(invitation));
    })) << "the panel's first opening lacks the main window's card";
    app.reset();
    std::error_code error;
    std::filesystem::remove_all(home, error);
}

} // namespace
} // namespace quillotte
