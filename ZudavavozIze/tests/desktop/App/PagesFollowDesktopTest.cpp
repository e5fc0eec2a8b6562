// Pages left open while the history changes, in the real program: the
// History page and the Insights page of the main window each stay open
// through a real dictation and show it, and the history window's Insights
// section, open while "Erase all dictations" runs in the settings, shows the
// empty history at once; the Home page left open counts each dictation
// under its headline. With QUILLOTTE_SCREENSHOT_DIR set, each page is kept
// after the dictation made while it was open: main-window-history-
// followed.png, main-window-insights-followed.png, main-window-home-
// followed.png and history-window-insights-erased.png; with
// QUILLOTTE_PAGE_FRAMES set, the heat map's pictures while the Insights
// page reads again go there.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AccessibleElement;
using testing::eventually;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

// Eight dictations of earlier days, written before the program starts.
void writeHistory(const fs::path& dataFolder) {
    ManualScheduler scheduler;
    auto container = testing::openStore(dataFolder);
    ASSERT_TRUE(container);
    auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    const double now = double(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    for (int n = 0; n < 8; ++n) {
        DictationDraft draft;
        draft.identifier = Uuid::random();
        draft.createdAt = Date::fromUnixSeconds(now - 3600.0 * (26 + n * 7));
        draft.timeZone = TimeZone::current();
        draft.rawTranscript = draft.cleanedText = draft.insertedText = "let me know when the report is ready";
        draft.targetBundleIdentifier = "org.gnome.TextEditor";
        draft.appCategory = "prose";
        draft.speechDuration = seconds(3);
        draft.speechEngineIdentifier = "apple.dictation-transcriber";
        draft.insertionStrategy = "accessibilityWrite";
        ASSERT_TRUE(testing::runTask(scheduler, history->recordDictation(draft)));
    }
}

TEST(PagesFollowInTheApplication, PagesLeftOpenShowEachDictationAndTheErase) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    testing::movePointer(desktop->display(), 2, 2);

    testing::TemporaryFolder home;
    ASSERT_NO_FATAL_FAILURE(writeHistory(home.path() / "data"));
    fs::create_directories(home.path() / "config");
    {
        auto defaults = platform::JsonFileUserDefaults::open(home.path() / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        ASSERT_TRUE(
            defaults->setValue("dictation.presentation.mode", platform::DefaultsValue(std::string("dockWindow"))));
    }
    const fs::path wav = home.path() / "goforward.wav";
    ASSERT_EQ(std::system(("sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                           (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1")
                              .c_str()),
              0);
    auto field = testing::FieldWindowProcess::start({});
    ASSERT_TRUE(field);
    auto app = testing::AppProcess::start({{}, {}, home.path(), false});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("the history holds 8 dictations")) << app->log();
    std::optional<testing::ShellWindow> window;
    ASSERT_TRUE(eventually([&] {
        return (window = testing::mainWindowOf(desktop->display(), app->pid())).has_value();
    })) << testing::describeWindows(desktop->display(), app->pid());
    const testing::AccessibleTree tree(app->pid());
    const auto inMain = [](std::string name) {
        AccessibleElement element(std::move(name));
        element.window = "Quillotte";
        return element;
    };
    const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR");
    // Kept once the window has come to rest: the same picture twice in a row
    // (or the last one, where something keeps moving).
    const auto keep = [&](const testing::ShellWindow& shown, const char* name) {
        if (!dir) return;
        QImage last, now;
        eventually(
            [&] {
                now = testing::screenArea(desktop->display(), shown.x, shown.y, shown.width, shown.height);
                const bool same = !now.isNull() && now == last;
                last = now;
                return same;
            },
            std::chrono::seconds(3));
        EXPECT_TRUE(now.save(QString::fromStdString(std::string(dir) + "/" + name))) << name;
    };

    // One dictation into the field, the pages staying where they are.
    const testing::DesktopMicrophone microphone;
    const auto dictate = [&]() -> ::testing::AssertionResult {
        desktop->makeFrontmost(field->window());
        const std::size_t inserted = app->countInLog("signpost end \"inserting\"");
        const std::size_t hearing = app->dictationsHearing();
        desktop->press(testing::XKeys::rightAlt);
        if (!app->waitUntilHearing(hearing)) return ::testing::AssertionFailure() << "no capture";
        microphone.queue(wav);
        if (!microphone.waitUntilPlayed(wav)) return ::testing::AssertionFailure() << "not played";
        desktop->release(testing::XKeys::rightAlt);
        if (!app->waitForCount("signpost end \"inserting\"", inserted + 1, std::chrono::seconds(60)))
            return ::testing::AssertionFailure() << "not inserted";
        return ::testing::AssertionSuccess();
    };

    // History, left open through a dictation.
    ASSERT_TRUE(eventually([&] { return tree.press(inMain("History")); }));
    ASSERT_TRUE(app->waitForLog("main window page history")) << app->log();
    ASSERT_TRUE(eventually([&] { return tree.has(inMain("History, History, 8 dictations")); }))
        << ::testing::PrintToString(tree.names());
    ASSERT_TRUE(dictate()) << app->log();
    EXPECT_TRUE(eventually([&] { return tree.has(inMain("History, History, 9 dictations")); }))
        << "the History page left open missed the dictation: " << ::testing::PrintToString(tree.names());
    keep(*window, "main-window-history-followed.png");

    // Insights, left open through the next one. While the dictation lands
    // the page reads the history again: the heat map stays drawn through it
    // (only today's square may change), never emptied to fade in again.
    ASSERT_TRUE(eventually([&] { return tree.press(inMain("Insights")); }));
    ASSERT_TRUE(app->waitForLog("main window page insights")) << app->log();
    ASSERT_TRUE(eventually([&] { return tree.has(inMain("Dictations: 9").hiddenToo()); }))
        << ::testing::PrintToString(tree.names());
    std::optional<testing::ScreenBox> heat;
    ASSERT_TRUE(eventually([&] {
        return (heat = tree.screenBox(inMain("How many dictations you made on each day"))).has_value();
    })) << ::testing::PrintToString(tree.names());
    const auto heatPicture = [&] {
        return testing::screenArea(desktop->display(), heat->x, heat->y, heat->width, heat->height);
    };
    // At rest once its entrance has played: the same picture a quarter of a
    // second apart.
    QImage drawn, last;
    auto lastAt = std::chrono::steady_clock::now();
    eventually(
        [&] {
            if (!last.isNull() && std::chrono::steady_clock::now() - lastAt < std::chrono::milliseconds(250))
                return false;
            drawn = heatPicture();
            const bool same = !drawn.isNull() && drawn == last;
            last = drawn;
            lastAt = std::chrono::steady_clock::now();
            return same;
        },
        std::chrono::seconds(10));
    ASSERT_FALSE(drawn.isNull());
    // The share of the pixels two pictures of the same size have alike.
    const auto alike = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size() || a.isNull()) return 0.0;
        long same = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) same += a.pixel(x, y) == b.pixel(x, y);
        return double(same) / double(a.width() * a.height());
    };
    ASSERT_TRUE(dictate()) << app->log();
    std::vector<QImage> landing;
    const auto landed = std::chrono::steady_clock::now();
    EXPECT_TRUE(eventually(
        [&] {
            landing.push_back(heatPicture());
            return tree.has(inMain("Dictations: 10").hiddenToo()) &&
                   std::chrono::steady_clock::now() - landed > std::chrono::seconds(2);
        },
        std::chrono::seconds(30)))
        << "the Insights page left open missed the dictation: " << ::testing::PrintToString(tree.names());
    double least = 1;
    for (const QImage& frame : landing) least = std::min(least, alike(frame, drawn));
    EXPECT_GT(least, 0.9) << "the heat map went while the dictation landed, in one of " << landing.size()
                          << " pictures";
    if (const char* frames = std::getenv("QUILLOTTE_PAGE_FRAMES")) {
        drawn.save(QString::fromStdString(std::string(frames) + "/heat-before.png"));
        for (std::size_t i = 0; i < landing.size(); ++i)
            landing[i].save(QString::fromStdString(std::string(frames) + "/heat-" + std::to_string(i) + ".png"));
    }
    keep(*window, "main-window-insights-followed.png");

    // Home, left open through the next one: "Today's goal" stays where it
    // is as the headline changes, and under "Done." the goal line counts
    // the dictation, though its words are those of the last one.
    ASSERT_TRUE(eventually([&] { return tree.press(inMain("Home")); }));
    ASSERT_TRUE(app->waitForLog("main window page home")) << app->log();
    const auto goalCounts = [&](const std::string& count) {
        return tree.has(inMain(count).startingWith()) || tree.has(inMain("Goal met. " + count).startingWith());
    };
    ASSERT_TRUE(eventually([&] { return goalCounts("2 dictations"); })) << ::testing::PrintToString(tree.names());
    const auto goalLabelX = [&]() -> std::optional<int> {
        if (auto box = tree.screenBox(inMain("Today's goal"))) return box->x;
        return std::nullopt;
    };
    std::optional<int> goalX;
    ASSERT_TRUE(eventually([&] { return (goalX = goalLabelX()).has_value(); }));
    ASSERT_TRUE(dictate()) << app->log();
    EXPECT_TRUE(eventually([&] { return tree.has(inMain("Done").startingWith()); }))
        << ::testing::PrintToString(tree.names());
    EXPECT_EQ(goalLabelX(), goalX) << "Today's goal moved with the headline";
    EXPECT_TRUE(eventually([&] { return goalCounts("3 dictations"); }))
        << "the goal line kept the old count: " << ::testing::PrintToString(tree.names());
    keep(*window, "main-window-home-followed.png");

    // The history window at Insights, open while everything is erased in the settings.
    const auto tap = [&](KeySym key) { desktop->tap(XKeysymToKeycode(desktop->display(), key)); };
    // Window › History, by its shortcut in the main window, shows its History page.
    desktop->makeFrontmost(window->id);
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), window->id); }));
    const std::size_t historyShown = app->countInLog("main window page history");
    {
        const unsigned control = XKeysymToKeycode(desktop->display(), XK_Control_L);
        desktop->press(control);
        tap(XK_y);
        desktop->release(control);
    }
    ASSERT_TRUE(app->waitForCount("main window page history", historyShown + 1)) << app->log();
    ASSERT_TRUE(eventually([&] { return tree.has(inMain("History, History, 11 dictations")); }))
        << ::testing::PrintToString(tree.names());
    // The main window shows Home from now on: what Insights shows is the
    // history window's, opened from Settings › Clean-up › Compare models.
    ASSERT_TRUE(eventually([&] { return tree.press(inMain("Home")); }));
    ASSERT_TRUE(eventually([&] { return !tree.has(AccessibleElement("Dictations: 10").hiddenToo()); }));
    const auto chooseSettingsPane = [&](const char* name) {
        std::optional<testing::ScreenBox> sidebar, row;
        ASSERT_TRUE(
            eventually([&] { return (sidebar = tree.screenBox(AccessibleElement("Settings panes"))).has_value(); }));
        ASSERT_TRUE(eventually([&] {
            row = tree.screenBox(AccessibleElement(name));
            return row && row->x >= sidebar->x && row->x + row->width <= sidebar->x + sidebar->width;
        })) << name;
        testing::movePointer(desktop->display(), row->x + row->width / 2, row->y + row->height / 2);
        XTestFakeButtonEvent(desktop->display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(desktop->display(), 1, False, CurrentTime);
        testing::movePointer(desktop->display(), 2, 2);
    };
    ASSERT_TRUE(eventually([&] { return tree.press(AccessibleElement("Settings…")); }));
    chooseSettingsPane("Clean-up");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually([&] { return tree.press(AccessibleElement("Compare models: Open\u2026")); }))
        << ::testing::PrintToString(tree.names());
    ASSERT_TRUE(app->waitForLog("history window shown")) << app->log();
    std::optional<testing::ShellWindow> historyWindow;
    ASSERT_TRUE(eventually([&] {
        for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
            if (w.name == "History" && w.isViewable && !w.isInTray) historyWindow = w;
        return historyWindow.has_value();
    }));
    // (The history window's elements are found by their names alone: the
    // main window shows none of these.)
    const auto inHistory = [](std::string name) { return AccessibleElement(std::move(name)).hiddenToo(); };
    // The section picker's segment, clicked as a user clicks it.
    desktop->makeFrontmost(historyWindow->id);
    std::optional<testing::ScreenBox> segment;
    AccessibleElement insightsSegment("Insights");
    insightsSegment.window = "History";
    ASSERT_TRUE(eventually([&] { return (segment = tree.screenBox(insightsSegment)).has_value(); }));
    testing::ShellWindow target;
    target.x = segment->x;
    target.y = segment->y;
    target.width = segment->width;
    target.height = segment->height;
    testing::clickCentre(desktop->display(), target, 1);
    testing::movePointer(desktop->display(), 2, 2);
    // The words card, in view at the top of the section; it reads as one
    // element whose label ends in its detail line.
    const auto wordsCardCounts = [&](std::string_view detail) {
        for (const std::string& name : tree.names())
            if (name.starts_with("Total words dictated, ") && name.ends_with(detail)) return true;
        return false;
    };
    ASSERT_TRUE(eventually([&] { return wordsCardCounts("Across 11 dictations so far."); }))
        << ::testing::PrintToString(tree.names());

    // Settings › History › Erase all dictations, from the main window; the
    // history window, still open, moved aside so that it covers nothing
    // clicked. (Names alone find the main window's elements from here: the
    // history window has none of these.)
    testing::moveResize(desktop->display(), historyWindow->id, 1000, historyWindow->y, historyWindow->width,
                        historyWindow->height);
    desktop->makeFrontmost(window->id);
    // The settings box is still open over the main window.
    // The History pane's row shares its name with a page: it is reached
    // from the row above it, Snippets, with the arrow key.
    chooseSettingsPane("Snippets");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), window->id); }));
    tap(XK_Down);
    const AccessibleElement erase("Erase all dictations: Erase…");
    ASSERT_TRUE(eventually([&] { return tree.isEnabled(erase) == true; })) << "no Erase… in the History pane";
    ASSERT_TRUE(tree.press(erase));
    ASSERT_TRUE(eventually([&] { return tree.press(AccessibleElement::button("Erase")); }));
    ASSERT_TRUE(eventually([&] {
        return tree.has(AccessibleElement("Every dictation has been deleted.").hiddenToo());
    })) << app->log();

    // The history window shows the erased history without its section being switched.
    EXPECT_TRUE(eventually([&] { return tree.has(inHistory("No numbers yet.").startingWith()); }))
        << "the history window's Insights kept the erased figures: " << ::testing::PrintToString(tree.names());
    EXPECT_FALSE(wordsCardCounts("Across 11 dictations so far."));
    if (dir) {
        testing::moveResize(desktop->display(), historyWindow->id, 100, historyWindow->y, historyWindow->width,
                            historyWindow->height);
        desktop->makeFrontmost(historyWindow->id);
        ASSERT_TRUE(eventually([&] {
            for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
                if (w.id == historyWindow->id && w.x == 100) historyWindow = w;
            return historyWindow->x == 100;
        }));
        keep(*historyWindow, "history-window-insights-erased.png");
    }
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
