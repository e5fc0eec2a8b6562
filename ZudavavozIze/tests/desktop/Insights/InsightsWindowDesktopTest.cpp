// Insights in the running program over a stored run of days dictated into
// three applications: the home page shows today's figures and "Where you
// dictate" reads each application's share as a percentage. With
// QUILLOTTE_SCREENSHOT_DIR set, the main window's home and insights pages
// and the tray menu with its streak line are kept as pictures.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::eventually;

constexpr unsigned keyDown = 116;
constexpr unsigned keyEscape = 9;

// One dictation a day into the editor on each of the four days before
// today, and today three into the browser and one into mail: four, three and
// one of eight, and a run of five days.
void storeHistory(const fs::path& data) {
    ManualScheduler scheduler;
    auto container = testing::openStore(data);
    ASSERT_TRUE(container);
    auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto dictate = [&](double at, const std::string& app) {
        DictationDraft draft;
        draft.identifier = Uuid::random();
        draft.createdAt = Date::fromUnixSeconds(at);
        draft.timeZone = TimeZone::current();
        draft.rawTranscript = "we meet on monday to go over the plan";
        draft.cleanedText = "We meet on Monday to go over the plan.";
        draft.insertedText = draft.cleanedText;
        draft.targetBundleIdentifier = app;
        draft.appCategory = "prose";
        draft.holdDuration = seconds(4);
        draft.speechDuration = seconds(4);
        testing::valueOf(testing::runTask(scheduler, history->recordDictation(draft)));
    };
    for (int day = 4; day >= 1; --day) dictate(now - day * 86400.0, "org.gnome.TextEditor");
    const char* today[] = {"org.mozilla.firefox", "org.mozilla.firefox", "org.mozilla.firefox", "org.gnome.Evolution"};
    for (int i = 0; i < 4; ++i) dictate(now - 60.0 * (i + 1), today[i]);
}

TEST(InsightsInTheApplication, TodaysFiguresShowAndWhereYouDictateReadsPercentages) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    testing::TemporaryFolder home;
    fs::create_directories(home.path() / "config");
    std::ofstream(home.path() / "config" / "defaults.json")
        << R"({"version": 1, "values": {"dictation.presentation.mode": {"string": "dockWindow"},)"
        << R"( "dictation.onboarding.completed": {"bool": true}, "dictation.insights.streakReminders": {"bool": true}}})";
    storeHistory(home.path() / "data");

    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    auto app = testing::AppProcess::start({{}, {}, home.path()});
    ASSERT_TRUE(app);
    std::optional<testing::ShellWindow> window;
    ASSERT_TRUE(eventually([&] {
        return (window = testing::mainWindowOf(desktop->display(), app->pid())).has_value();
    })) << app->log();
    const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR");
    const auto keep = [&](const std::string& name) {
        if (!dir) return;
        EXPECT_TRUE(testing::saveScreenArea(desktop->display(), window->x, window->y, window->width, window->height,
                                            std::string(dir) + "/" + name));
    };
    // Turns the wheel over the page, for the pictures of what lies below.
    const auto scroll = [&](int notches) {
        for (int i = 0; i < notches; ++i) testing::clickCentre(desktop->display(), *window, 5);
    };
    const testing::AccessibleTree tree(app->pid());
    // Today's figures on the home page.
    ASSERT_TRUE(eventually([&] { return tree.has(testing::AccessibleElement("Dictations: 4")); })) << app->log();
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), window->id); }));
    if (dir) {
        // Down the page until today's figures are on screen.
        EXPECT_TRUE(eventually([&] {
            const auto box = tree.screenBox(testing::AccessibleElement("Dictations: 4"));
            if (box && box->y + box->height + 40 < window->y + window->height) return true;
            scroll(1);
            return false;
        }));
        keep("main-window-home-today.png");
    }

    desktop->tap(keyDown);
    ASSERT_TRUE(app->waitForLog("main window page history"));
    desktop->tap(keyDown);
    ASSERT_TRUE(app->waitForLog("main window page insights"));
    // 4, 3 and 1 of 8: 50 %, 38 % and 13 %, halves away from zero.
    std::vector<std::string> names;
    const auto named = [&](const std::string& ending) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.ends_with(ending); });
    };
    EXPECT_TRUE(eventually([&] {
        names = tree.names();
        return named(", 50%, 4 dictations") && named(", 38%, 3 dictations") && named(", 13%, 1 dictation");
    })) << ::testing::PrintToString(names);
    if (dir) {
        scroll(8);
        keep("main-window-insights-cards.png");
        scroll(8);
        keep("main-window-insights-apps.png");
    }

    // The tray menu with its streak line (five days, today's goal met), for
    // the picture.
    if (dir) {
        auto icon = testing::waitForTrayIcon(desktop->display(), app->pid());
        ASSERT_TRUE(icon);
        testing::clickCentre(desktop->display(), *icon, 3);
        std::optional<testing::ShellWindow> menu;
        ASSERT_TRUE(eventually([&] { return (menu = testing::popupOf(desktop->display(), app->pid())).has_value(); }));
        EXPECT_TRUE(testing::saveScreenArea(desktop->display(), menu->x - 8, menu->y - 8, menu->width + 16,
                                            menu->height + 16, std::string(dir) + "/tray-menu-streak.png"));
        desktop->tap(keyEscape);
    }
    EXPECT_EQ(app->terminate(), std::optional<int>(0));
}

} // namespace
} // namespace quillotte
