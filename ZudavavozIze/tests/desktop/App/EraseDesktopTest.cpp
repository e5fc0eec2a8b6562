// "Erase all dictations" in the real program, after a real dictation: the
// erased text is gone from Home and the tray's "Paste last transcript" has
// nothing left to paste.
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AccessibleElement;
using testing::eventually;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";
constexpr const char* dictated = "Go forward ten meters.";

TEST(EraseInTheApplication, AfterEraseAllTheLastDictationIsShownAndPastedNowhere) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    testing::movePointer(desktop->display(), 2, 2);

    platform::TemporaryFolder home;
    fs::create_directories(home.path() / "config");
    {
        auto defaults = platform::JsonFileUserDefaults::open(home.path() / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        ASSERT_TRUE(defaults->setValue("dictation.presentation.mode", platform::DefaultsValue("menuBarPanel")));
    }
    auto field = testing::FieldWindowProcess::start({});
    ASSERT_TRUE(field);
    desktop->makeFrontmost(field->window());
    auto app = testing::AppProcess::start({{}, {}, home.path()});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("prepared, format", std::chrono::seconds(60))) << app->log();

    const fs::path wav = home.path() / "goforward.wav";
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
    ASSERT_TRUE(eventually([&] {
        auto state = field->state();
        return state && state->text == dictated;
    })) << app->log();
    // The text is in the field a little before the insertion has ended and kept it.
    ASSERT_TRUE(app->waitForLog("signpost end \"inserting\"")) << app->log();

    const testing::AccessibleTree tree(app->pid());
    const auto tap = [&](KeySym key) { desktop->tap(XKeysymToKeycode(desktop->display(), key)); };
    // Chooses a row of the tray menu by the keyboard, as a user may: the
    // arrow keys pass over rows that are greyed out. (Qt leaves its popups
    // out of the accessibility tree, so the menu cannot be read there.)
    const auto chooseFromTrayMenu = [&](KeySym arrow, int times) -> ::testing::AssertionResult {
        auto icon = testing::waitForTrayIcon(desktop->display(), app->pid());
        if (!icon) return ::testing::AssertionFailure() << "no tray icon";
        testing::clickCentre(desktop->display(), *icon, 3);
        if (!eventually([&] { return testing::popupOf(desktop->display(), app->pid()).has_value(); }))
            return ::testing::AssertionFailure() << "the tray menu did not open";
        for (int i = 0; i < times; ++i) tap(arrow);
        tap(XK_Return);
        if (!eventually([&] { return !testing::popupOf(desktop->display(), app->pid()).has_value(); }))
            return ::testing::AssertionFailure() << "the tray menu stayed open";
        return ::testing::AssertionSuccess();
    };
    const auto fieldText = [&] {
        auto state = field->state();
        return state ? state->text : std::string();
    };
    // From the top, past the status lines: the trigger's row, then "Paste
    // last transcript" while there is a last dictation, then "Pause dictation".
    ASSERT_TRUE(chooseFromTrayMenu(XK_Down, 2));
    ASSERT_TRUE(eventually([&] { return fieldText().size() > std::string(dictated).size(); }))
        << "Paste last transcript did not paste before the erase";
    const std::string pastedTwice = fieldText();
    EXPECT_NE(pastedTwice.find(dictated, 1), std::string::npos) << pastedTwice;
    // Once the dictation's pill has gone, so the next right-click on the
    // icon is not taken for the second half of a double click.
    ASSERT_TRUE(app->waitForLog("pill dismissed"));

    // Home, in the main window (the sixth row from the bottom), shows it as the last dictation.
    ASSERT_TRUE(chooseFromTrayMenu(XK_Up, 6));
    std::optional<testing::ShellWindow> window;
    ASSERT_TRUE(
        eventually([&] { return (window = testing::mainWindowOf(desktop->display(), app->pid())).has_value(); }));
    const auto inMain = [](std::string name) {
        AccessibleElement element(std::move(name));
        element.window = "Quillotte";
        return element;
    };
    const auto showsDictation = [&] {
        return tree.has(inMain(dictated).startingWith()) || tree.has(inMain("Last dictation"));
    };
    ASSERT_TRUE(eventually(showsDictation)) << "Home does not show the dictation before the erase";

    // Settings › History › Erase all dictations, confirmed.
    ASSERT_TRUE(eventually([&] { return tree.press(inMain("Settings…")); }));
    ASSERT_TRUE(eventually([&] { return tree.has(AccessibleElement::button("Done", "Quillotte")); }));
    // The History pane's row shares its name with a page: it is reached
    // from the row above it, Snippets, with the arrow key.
    std::optional<testing::ScreenBox> sidebar, snippets;
    ASSERT_TRUE(eventually([&] { return (sidebar = tree.screenBox(inMain("Settings panes"))).has_value(); }));
    ASSERT_TRUE(eventually([&] {
        snippets = tree.screenBox(inMain("Snippets"));
        return snippets && snippets->x >= sidebar->x && snippets->x + snippets->width <= sidebar->x + sidebar->width;
    }));
    testing::movePointer(desktop->display(), snippets->x + snippets->width / 2, snippets->y + snippets->height / 2);
    XTestFakeButtonEvent(desktop->display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(desktop->display(), 1, False, CurrentTime);
    testing::movePointer(desktop->display(), 2, 2);
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), window->id); }));
    tap(XK_Down);
    // Usable once the pane has counted the dictations.
    ASSERT_TRUE(eventually([&] { return tree.isEnabled(inMain("Erase all dictations: Erase…")) == true; }))
        << "no Erase… in the History pane";
    ASSERT_TRUE(tree.press(inMain("Erase all dictations: Erase…")));
    ASSERT_TRUE(eventually([&] { return tree.press(AccessibleElement::button("Erase")); }));
    ASSERT_TRUE(eventually([&] {
        return tree.has(AccessibleElement("Every dictation has been deleted.").hiddenToo());
    })) << app->log();
    ASSERT_TRUE(eventually([&] { return tree.press(AccessibleElement::button("Done", "Quillotte")); }));

    // Gone from Home, and nothing to paste: the same keys reach the pause.
    EXPECT_TRUE(eventually([&] { return !showsDictation(); })) << "Home still shows the erased dictation";
    desktop->makeFrontmost(field->window());
    ASSERT_TRUE(chooseFromTrayMenu(XK_Down, 2));
    // The headline reads as one element, by its title and its detail.
    EXPECT_TRUE(eventually([&] { return tree.has(inMain("Paused The trigger is off").startingWith()); }))
        << "the second row of the menu was not the pause: Paste last transcript is still there";
    EXPECT_EQ(fieldText(), pastedTwice);
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
