// The Insights page in the running application, over a history of its own:
// the milestone moment of the streak and, on the voice tab, the voice
// card with the persona's mark, where its text came from and the
// catchphrase card. QUILLOTTE_SCREENSHOT_DIR keeps the main window's
// pictures at its default size.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::eventually;

constexpr unsigned keyDown = 116;

// Twenty dictations of 500 words over the last five days: 10,000 words.
void writeHistory(const fs::path& dataFolder) {
    ManualScheduler scheduler;
    auto container = testing::openStore(dataFolder);
    ASSERT_TRUE(container);
    auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    const double now = double(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    std::string words;
    for (int i = 0; i < 50; ++i) words += "let me know when the report is ready for review ";
    words.pop_back();
    for (int n = 0; n < 20; ++n) {
        DictationDraft draft;
        draft.identifier = Uuid::random();
        draft.createdAt = Date::fromUnixSeconds(now - 3600.0 * (2 + n * 5));
        draft.timeZone = TimeZone::current();
        draft.rawTranscript = words;
        draft.cleanedText = words;
        draft.insertedText = words;
        draft.targetBundleIdentifier = n % 2 ? "org.mozilla.firefox" : "org.gnome.TextEditor";
        draft.appCategory = "prose";
        draft.speechDuration = seconds(200);
        draft.speechEngineIdentifier = "apple.dictation-transcriber";
        draft.insertionStrategy = "accessibilityWrite";
        ASSERT_TRUE(testing::runTask(scheduler, history->recordDictation(draft)));
    }
}

// The history above, set up and shown in the main window's presentation.
void prepareHome(const std::filesystem::path& home) {
    writeHistory(home / "data");
    auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
    ASSERT_TRUE(defaults);
    ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
    ASSERT_TRUE(defaults->setValue("dictation.presentation.mode", platform::DefaultsValue(std::string("dockWindow"))));
}

TEST(InsightsInTheApplication, TheMilestoneMomentAndTheVoiceCardShowOnTheInsightsPage) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    testing::TemporaryFolder home;
    ASSERT_NO_FATAL_FAILURE(prepareHome(home.path()));
    auto app = testing::AppProcess::start({{}, {}, home.path(), false});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("the history holds 20 dictations")) << app->log();
    std::optional<testing::ShellWindow> window;
    ASSERT_TRUE(
        eventually([&] { return (window = testing::mainWindowOf(desktop->display(), app->pid())).has_value(); }));
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), window->id); }));
    for (const char* page : {"history", "insights"}) {
        desktop->tap(keyDown);
        ASSERT_TRUE(app->waitForLog(std::string("main window page ") + page)) << page;
    }
    const testing::AccessibleTree tree(app->pid());
    // The first milestone not yet celebrated: three days in a row.
    ASSERT_TRUE(eventually([&] { return tree.has(testing::AccessibleElement("3 days in a row. ").startingWith()); },
                           std::chrono::seconds(30)))
        << app->log();
    const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR");
    auto keep = [&](const char* name) {
        if (!dir) return;
        window = testing::mainWindowOf(desktop->display(), app->pid());
        ASSERT_TRUE(window);
        EXPECT_TRUE(testing::saveScreenArea(desktop->display(), window->x, window->y, window->width, window->height,
                                            std::string(dir) + "/" + name));
    };
    // The tab is clicked as a user clicks it.
    std::optional<testing::ScreenBox> tab;
    ASSERT_TRUE(
        eventually([&] { return (tab = tree.screenBox(testing::AccessibleElement("Your voice"))).has_value(); }));
    testing::ShellWindow target;
    target.x = tab->x;
    target.y = tab->y;
    target.width = tab->width;
    target.height = tab->height;
    testing::clickCentre(desktop->display(), target, 1);
    ASSERT_TRUE(eventually([&] { return tree.has(testing::AccessibleElement("Your voice: ").startingWith()); }))
        << ::testing::PrintToString(tree.names());
    EXPECT_TRUE(tree.has(testing::AccessibleElement("Written from your numbers.")));
    EXPECT_TRUE(tree.has(testing::AccessibleElement("Catchphrase: ").startingWith()));
    // The milestone's mark has drawn itself on by now, above the voice card.
    keep("main-window-voice-card.png");
    EXPECT_EQ(app->terminate(), std::optional<int>(0));
}

// The heat map ends on today's square in the running program, at the main
// window's default size and at its smallest, where the hero lays its two
// columns side by side in a page narrower than the map first had: every
// square of the current streak (today's among them) lies inside the map's
// width, which the legend below it shares. With QUILLOTTE_SCREENSHOT_DIR set,
// main-window-insights-few-days.png and main-window-insights-smallest.png.
TEST(InsightsInTheApplication, TheHeatMapShowsTodaysSquareAtTheDefaultAndTheSmallestSize) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    testing::TemporaryFolder home;
    ASSERT_NO_FATAL_FAILURE(prepareHome(home.path()));
    auto app = testing::AppProcess::start({{}, {}, home.path(), false});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("the history holds 20 dictations")) << app->log();
    std::optional<testing::ShellWindow> window;
    ASSERT_TRUE(
        eventually([&] { return (window = testing::mainWindowOf(desktop->display(), app->pid())).has_value(); }));
    ASSERT_TRUE(app->waitForLog("content 1080x680")) << app->log();
    const int smallest = testing::smallestMainWindowHeight(*window);
    const testing::AccessibleTree tree(app->pid());
    ASSERT_TRUE(eventually([&] { return tree.press(testing::AccessibleElement("Insights")); }));
    const testing::AccessibleElement legend("Four shades, from no dictations to your busiest days. A dashed square is "
                                            "a rest day.");
    for (const int width : {1080, 960}) {
        SCOPED_TRACE(width);
        if (width == 960) {
            testing::moveResize(desktop->display(), window->id, window->x, window->y, 960, smallest);
            ASSERT_TRUE(eventually([&] {
                window = testing::mainWindowOf(desktop->display(), app->pid());
                return window && window->width == 960 && window->height == smallest;
            }));
        }
        std::vector<std::string> streakDays;
        ASSERT_TRUE(eventually([&] {
            streakDays.clear();
            for (const std::string& name : tree.names())
                if (name.ends_with(" dictation, part of your current streak") ||
                    name.ends_with(" dictations, part of your current streak"))
                    streakDays.push_back(name);
            return streakDays.size() >= 4 && tree.screenBox(legend).has_value();
        })) << ::testing::PrintToString(tree.names());
        // Laid out again for the width: the same boxes on two reads in a row.
        std::optional<testing::ScreenBox> map, last;
        eventually([&] {
            last = map;
            map = tree.screenBox(legend);
            return map && last && map->x == last->x && map->width == last->width;
        });
        ASSERT_TRUE(map);
        for (const std::string& day : streakDays) {
            const auto square = tree.screenBox(testing::AccessibleElement(day));
            ASSERT_TRUE(square) << day;
            EXPECT_GE(square->x, map->x) << day;
            EXPECT_LE(square->x + square->width, map->x + map->width) << day << " is cut off";
        }
        if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR")) {
            const std::string name =
                width == 960 ? "main-window-insights-smallest.png" : "main-window-insights-few-days.png";
            EXPECT_TRUE(testing::saveScreenArea(desktop->display(), window->x, window->y, window->width, window->height,
                                                std::string(dir) + "/" + name));
        }
    }
    EXPECT_EQ(app->terminate(), std::optional<int>(0));
}

} // namespace
} // namespace quillotte
