// Every page of the main window and every pane of the settings box, as the
// running program shows them on the test desktop, at the window's default
// size, over a history of two weeks of dictations written through the
// program's own store and two dictations of a real recording. Each page
// must show what it has, not its empty state. With QUILLOTTE_SCREENSHOT_DIR
// set (scripts/screenshots.sh sets it to docs/), each is kept as a picture:
// main-window-<page>.png, main-window-settings.png and settings-<pane>.png,
// and each page again at the window's smallest size, main-window-smallest-<page>.png;
// the custom kind editor as custom-kind-editor[-problem].png and the re-clean
// lab as main-window-history-lab.png.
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
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AccessibleElement;
using testing::AccessibleTree;
using testing::AppProcess;
using testing::eventually;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

struct Sample {
    int daysAgo;
    int hour;
    const char* app;
    const char* kind;
    const char* heard;
    const char* typed;
};

// Two weeks of one person's dictations into the programs a Linux desktop has.
const Sample samples[] = {
    {13, 9, "thunderbird", "email", "hi anna thanks for the notes from tuesday i will send the figures by friday",
     "Hi Anna, thanks for the notes from Tuesday. I will send the figures by Friday."},
    {13, 15, "slack", "workChat", "running ten minutes late start without me",
     "Running ten minutes late, start without me"},
    {12, 10, "md.obsidian", "prose", "the second draft reads better once the opening paragraph is gone",
     "The second draft reads better once the opening paragraph is gone."},
    {11, 11, "gnome-terminal", "codeAndTerminal", "git log dash dash one line", "git log --oneline"},
    {11, 16, "slack", "workChat", "can we move the review to thursday afternoon",
     "Can we move the review to Thursday afternoon?"},
    {10, 9, "thunderbird", "email", "dear mr patel please find the signed contract attached kind regards",
     "Dear Mr Patel, please find the signed contract attached. Kind regards"},
    {8, 14, "md.obsidian", "prose", "ideas for the garden more herbs fewer roses a bench under the apple tree",
     "Ideas for the garden: more herbs, fewer roses, a bench under the apple tree."},
    {7, 10, "slack", "workChat", "the build is green again thanks everyone",
     "The build is green again, thanks everyone"},
    {6, 9, "thunderbird", "email", "hello team the office is closed on monday for the holiday",
     "Hello team, the office is closed on Monday for the holiday."},
    {6, 17, "firefox", "prose", "train times from zurich to basel on saturday morning",
     "Train times from Zurich to Basel on Saturday morning"},
    {5, 11, "md.obsidian", "prose", "meeting notes we agreed to ship the beta in two weeks",
     "Meeting notes: we agreed to ship the beta in two weeks."},
    {4, 10, "slack", "workChat", "lunch at twelve thirty at the usual place",
     "Lunch at twelve thirty at the usual place?"},
    {3, 9, "thunderbird", "email", "hi sam could you look over the budget before the call tomorrow",
     "Hi Sam, could you look over the budget before the call tomorrow?"},
    {3, 15, "gnome-terminal", "codeAndTerminal", "make dash j four", "make -j4"},
    {2, 10, "md.obsidian", "prose", "remember to water the tomatoes and call the plumber",
     "Remember to water the tomatoes and call the plumber."},
    {1, 9, "slack", "workChat", "the slides are in the shared folder", "The slides are in the shared folder"},
    {1, 14, "thunderbird", "email", "thanks for your patience the parcel went out this morning",
     "Thanks for your patience. The parcel went out this morning."},
    {0, 9, "md.obsidian", "prose", "a quiet morning the first coffee and a long list of small things",
     "A quiet morning, the first coffee and a long list of small things."},
};

class Screenshots : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        testing::movePointer(desktop->display(), 2, 2);
        if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR")) out = dir;
    }

    // Two weeks of dictations, each recorded as the session records one.
    void seedHistory() {
        ManualScheduler scheduler;
        auto container = testing::openStore(home.path() / "data");
        ASSERT_TRUE(container);
        auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
        const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        const double midnight = std::floor(now / 86400) * 86400;
        for (const Sample& sample : samples) {
            DictationDraft draft;
            draft.identifier = Uuid::random();
            // Today's before now, whatever the hour.
            double at = midnight - sample.daysAgo * 86400.0 + sample.hour * 3600.0;
            if (at > now) at = now - 600;
            draft.createdAt = Date::fromUnixSeconds(at);
            draft.rawTranscript = sample.heard;
            draft.cleanedText = sample.typed;
            draft.insertedText = sample.typed;
            draft.targetBundleIdentifier = sample.app;
            draft.appCategory = sample.kind;
            draft.holdDuration = std::chrono::seconds(4);
            draft.speechDuration = std::chrono::milliseconds(3600);
            draft.transcriptionDuration = std::chrono::milliseconds(420);
            draft.cleanupDuration = std::chrono::milliseconds(6);
            draft.insertionDuration = std::chrono::milliseconds(18);
            draft.speechEngineIdentifier = "apple.dictation-transcriber";
            draft.cleanupEngineIdentifier = "rule-based";
            draft.insertionStrategy = "paste";
            testing::valueOf(testing::runTask(scheduler, history->recordDictation(std::move(draft))));
        }
        testing::valueOf(
            testing::runTask(scheduler, history->rebuildDailyRollups("this computer", Date::fromUnixSeconds(now))));
    }
    // The newest dictations, of a real recording through the whole program.
    void dictateRecording() {
        const fs::path wav = home.path() / "goforward.wav";
        const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                    (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto run = AppProcess::start({{"--dictate-file", wav.string(), "--print"}, {}, home.path()});
        ASSERT_TRUE(run);
        ASSERT_EQ(run->waitForExit(std::chrono::seconds(90)), 0) << run->log();
    }
    void start() {
        auto defaults = platform::JsonFileUserDefaults::open(home.path() / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        ASSERT_TRUE(defaults->setValue("dictation.presentation.mode", platform::DefaultsValue("dockWindow")));
        defaults.reset();
        app = AppProcess::start({{}, {}, home.path()});
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->waitForLog("the history holds " + std::to_string(std::size(samples) + 1) + " dictations"))
            << app->log();
        ASSERT_TRUE(
            eventually([&] { return (window = testing::mainWindowOf(desktop->display(), app->pid())).has_value(); }));
        ASSERT_EQ(window->width, 1080);
        ASSERT_TRUE(app->waitForLog("content 1080x680")) << app->log();
        firstHeight = window->height;
    }
    AccessibleTree tree() const { return AccessibleTree(app->pid()); }
    bool press(const std::string& name) {
        AccessibleElement element(name);
        element.window = "Quillotte";
        return eventually([&] { return tree().press(element); });
    }
    void click(const testing::ScreenBox& box) {
        testing::movePointer(desktop->display(), box.x + box.width / 2, box.y + box.height / 2);
        XTestFakeButtonEvent(desktop->display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(desktop->display(), 1, False, CurrentTime);
        testing::movePointer(desktop->display(), 2, 2);
    }
    // What `take` shows once it has come to rest: the same picture three
    // times in a row, or the last one after a few seconds where something
    // keeps moving (the guide blinks).
    static QImage settled(const std::function<QImage()>& take) {
        QImage last, now;
        int same = 0;
        eventually(
            [&] {
                now = take();
                same = (!now.isNull() && now == last) ? same + 1 : 0;
                last = now;
                return same >= 2;
            },
            std::chrono::seconds(3));
        return now;
    }
    // The window once its page has come in.
    QImage settledWindow() {
        return settled([&] {
            return testing::screenArea(desktop->display(), window->x, window->y, window->width, window->height);
        });
    }
    QImage windowPicture() {
        return testing::screenArea(desktop->display(), window->x, window->y, window->width, window->height);
    }
    // Waits until the window shows something else than `before` (a page or
    // pane chosen), then keeps it once it has settled.
    void keepChanged(const QImage& before, const std::string& name) {
        EXPECT_TRUE(eventually([&] { return windowPicture() != before; })) << name << ": nothing changed";
        keep(name);
    }
    void keep(const std::string& name) {
        const QImage picture = settledWindow();
        EXPECT_FALSE(picture.isNull());
        if (!out.empty()) {
            EXPECT_TRUE(picture.save(QString::fromStdString((out / name).string()))) << name;
        }
    }

    std::unique_ptr<testing::X11TestDesktop> desktop;
    testing::TemporaryFolder home;
    std::unique_ptr<AppProcess> app;
    std::optional<testing::ShellWindow> window;
    // The window's height at its first size.
    int firstHeight = 0;
    fs::path out;
};

TEST_F(Screenshots, EveryPageAndEverySettingsPaneOfTheRunningProgram) {
    fs::create_directories(home.path() / "config");
    seedHistory();
    dictateRecording();
    start();

    // History's column reads its heading and its count as one heading.
    const std::string counted = "History, History, " + std::to_string(std::size(samples) + 1) + " dictations";
    struct Page {
        const char* row;
        const char* file;
        // A text the page shows once it has read what it needs.
        const char* shows;
    };
    const Page pages[] = {
        {"Home", "home", "Goal met."},          {"History", "history", counted.c_str()},
        {"Insights", "insights", "Your usage"}, {"Voice", "voice", "Twenty sentences."},
        {"Rules", "rules", "Normal rules"},     {"Kinds", "kinds", "Kinds"},
        {"Commands", "commands", "Commands"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.row);
        const QImage before = windowPicture();
        ASSERT_TRUE(press(page.row));
        EXPECT_TRUE(eventually([&] { return tree().has(AccessibleElement(page.shows).startingWith()); }))
            << "the page shows no " << page.shows;
        EXPECT_FALSE(tree().has(AccessibleElement("Nothing here yet").startingWith()))
            << "the page shows its empty state";
        keepChanged(before, std::string("main-window-") + page.file + ".png");
    }

    // The same pages at the window's smallest size, main-window-smallest-<page>.png.
    const int smallest = firstHeight - 680 + 560;
    testing::moveResize(desktop->display(), window->id, window->x, window->y, 960, smallest);
    ASSERT_TRUE(eventually([&] {
        window = testing::mainWindowOf(desktop->display(), app->pid());
        return window && window->width == 960 && window->height == smallest;
    }));
    for (const Page& page : pages) {
        SCOPED_TRACE(page.row);
        const QImage before = windowPicture();
        ASSERT_TRUE(press(page.row));
        EXPECT_TRUE(eventually([&] { return tree().has(AccessibleElement(page.shows).startingWith()); }))
            << "the page shows no " << page.shows;
        keepChanged(before, std::string("main-window-smallest-") + page.file + ".png");
    }
    testing::moveResize(desktop->display(), window->id, window->x, window->y, 1080, firstHeight);
    ASSERT_TRUE(eventually([&] {
        window = testing::mainWindowOf(desktop->display(), app->pid());
        return window && window->width == 1080 && window->height == firstHeight;
    }));

    // The settings box over Home, one pane after the other, chosen in its sidebar.
    ASSERT_TRUE(press("Home"));
    ASSERT_TRUE(press("Settings…"));
    AccessibleElement done = AccessibleElement::button("Done");
    ASSERT_TRUE(eventually([&] { return tree().has(done); }));
    keep("main-window-settings.png");
    std::optional<testing::ScreenBox> sidebar;
    ASSERT_TRUE(eventually([&] { return (sidebar = tree().screenBox("Settings panes")).has_value(); }));
    // Each pane is chosen with a click on its row in the box's sidebar; the
    // History pane's row shares its name with a page, so it is reached from
    // the row above it (Snippets, chosen just before) with the arrow key.
    struct Pane {
        const char* row;
        bool thenDown;
        const char* file;
        const char* title;
    };
    const Pane panes[] = {
        {"Trigger", false, "trigger", "Trigger"},    {"Speech", false, "speech", "Speech"},
        {"Clean-up", false, "cleanup", "Clean-up"},  {"Dictionary", false, "dictionary", "Dictionary"},
        {"Snippets", false, "snippets", "Snippets"}, {"Snippets", true, "history", "History"},
        {"General", false, "general", "General"},    {"Sounds", false, "sounds", "Sounds"},
        {"About", false, "about", "About"}};
    // How many elements bear a name: the header's title adds one to the
    // pane's row once that pane is shown.
    const auto named = [&](const std::string& name) {
        const std::vector<std::string> names = tree().names();
        return std::count(names.begin(), names.end(), name);
    };
    // What the box shows right of its sidebar: the pane alone, so that the
    // pointer's hover over a row is not taken for the pane having changed.
    const auto paneArea = [&] {
        const int left = sidebar->x + sidebar->width;
        return testing::screenArea(desktop->display(), left, window->y, window->x + window->width - left,
                                   window->height);
    };
    for (const Pane& pane : panes) {
        SCOPED_TRACE(pane.file);
        const QImage before = paneArea();
        const auto titled = named(pane.title);
        if (pane.thenDown) {
            // From the row above, which is chosen already.
            ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), window->id); }));
            desktop->tap(XKeysymToKeycode(desktop->display(), XK_Down));
        } else {
            // The box and its rows are read afresh and clicked only once a
            // second reading finds the row where the first did: a box still
            // being laid out after the window's resize moves its rows.
            std::optional<testing::ScreenBox> row;
            const auto same = [](const testing::ScreenBox& a, const testing::ScreenBox& b) {
                return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
            };
            ASSERT_TRUE(eventually([&] {
                const auto box = tree().screenBox("Settings panes");
                row = tree().screenBox(pane.row);
                const auto again = tree().screenBox(pane.row);
                if (!box || !row || !again || !same(*row, *again)) return false;
                sidebar = box;
                return row->x >= sidebar->x && row->x + row->width <= sidebar->x + sidebar->width;
            })) << "no row "
                << pane.row << " in the settings";
            click(*row);
        }
        // The pane chosen is the one shown: its title stands in the header.
        EXPECT_TRUE(eventually([&] { return named(pane.title) > titled; })) << pane.file << ": not shown";
        // Settled on the new pane, not on a moment of the old one: a pane that
        // takes a while to build leaves the old one still on the screen.
        EXPECT_TRUE(eventually([&] {
            settledWindow();
            return paneArea() != before;
        })) << pane.file
            << ": the pane did not change";
        keep(std::string("settings-") + pane.file + ".png");
    }
    ASSERT_TRUE(tree().press(done));
    EXPECT_TRUE(eventually([&] { return !tree().has(done); }));

    // --- Home and Insights after the daily goal changes to a word goal -----
    // The goal is set as the History pane sets it, and the program started again.
    EXPECT_EQ(app->terminate(), 0);
    {
        auto defaults = platform::JsonFileUserDefaults::open(home.path() / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.insights.goalKind", platform::DefaultsValue("words")));
        ASSERT_TRUE(defaults->setValue("dictation.insights.goalTarget", platform::DefaultsValue(std::int64_t(500))));
    }
    start();
    const auto saysEnding = [&](const std::string& ending) {
        for (const std::string& name : tree().names())
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                return true;
        return false;
    };
    {
        const QImage before = windowPicture();
        ASSERT_TRUE(press("Home"));
        EXPECT_TRUE(eventually([&] { return saysEnding(" more words today."); }))
            << "Home does not measure today against the word goal";
        keepChanged(before, "main-window-home-word-goal.png");
    }
    {
        const QImage before = windowPicture();
        ASSERT_TRUE(press("Insights"));
        EXPECT_TRUE(eventually([&] { return tree().has(AccessibleElement("Your usage").startingWith()); }));
        keepChanged(before, "main-window-insights-word-goal.png");
    }

    // --- The history window, opened from Settings › Clean-up › Compare models
    // (its shortcut shows the main window's History page) -------------------
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), window->id); }));
    const std::size_t historyShown = app->countInLog("main window page history");
    const unsigned control = XKeysymToKeycode(desktop->display(), XK_Control_L);
    desktop->press(control);
    desktop->tap(XKeysymToKeycode(desktop->display(), XK_y));
    desktop->release(control);
    EXPECT_TRUE(app->waitForCount("main window page history", historyShown + 1)) << app->log();
    ASSERT_TRUE(press("Settings…"));
    ASSERT_TRUE(eventually([&] { return (sidebar = tree().screenBox("Settings panes")).has_value(); }));
    {
        std::optional<testing::ScreenBox> row;
        ASSERT_TRUE(eventually([&] {
            row = tree().screenBox("Clean-up");
            return row && row->x >= sidebar->x && row->x + row->width <= sidebar->x + sidebar->width;
        })) << "no row Clean-up in the settings";
        click(*row);
    }
    ASSERT_TRUE(eventually([&] { return tree().press(AccessibleElement("Compare models: Open\u2026")); }));
    std::optional<testing::ShellWindow> historyWindow;
    EXPECT_TRUE(eventually([&] {
        for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
            if (w.name == "History" && w.isViewable && !w.isInTray) historyWindow = w;
        return historyWindow.has_value();
    })) << "no history window";
    if (historyWindow) {
        desktop->makeFrontmost(historyWindow->id);
        EXPECT_TRUE(eventually([&] {
            AccessibleElement counted("History, History, " + std::to_string(std::size(samples) + 1) + " dictations");
            counted.window = "History";
            return tree().has(counted);
        }));
        QImage last, now;
        eventually([&] {
            now = testing::screenArea(desktop->display(), historyWindow->x, historyWindow->y, historyWindow->width,
                                      historyWindow->height);
            const bool same = !now.isNull() && now == last;
            last = now;
            return same;
        });
        if (!out.empty()) {
            EXPECT_TRUE(now.save(QString::fromStdString((out / "history-window.png").string())));
        }
    }
}

// --- The custom kind editor over the Kinds page ------------------------------
// The sheet of a new kind as the running program shows it, with a refused
// rule (custom-kind-editor-problem.png) and with rules it takes
// (custom-kind-editor.png). Typed into with real keys: a plain Return in
// the name field keeps the sheet and what was typed, and Ctrl+Return saves.
TEST_F(Screenshots, TheCustomKindEditorKeepsItsEditsOnReturnAndSavesOnCtrlReturn) {
    fs::create_directories(home.path() / "config");
    seedHistory();
    dictateRecording();
    start();
    ASSERT_TRUE(press("Kinds"));
    ASSERT_TRUE(press("Make a kind"));
    std::optional<testing::ShellWindow> sheet;
    const auto findSheet = [&] {
        sheet.reset();
        for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
            if (w.name == "A new kind" && w.isViewable) sheet = w;
        return sheet.has_value();
    };
    ASSERT_TRUE(eventually(findSheet)) << testing::describeWindows(desktop->display(), app->pid());
    const AccessibleElement name = AccessibleElement::field("Name", "A new kind");
    const AccessibleElement rules = AccessibleElement::field("Rules", "A new kind");
    ASSERT_TRUE(eventually([&] { return tree().setText(name, "Letters home"); }));
    desktop->makeFrontmost(sheet->id);
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), sheet->id); }));
    ASSERT_TRUE(eventually([&] { return tree().focus(name); }));
    const unsigned returnKey = XKeysymToKeycode(desktop->display(), XK_Return);
    desktop->tap(returnKey);
    // A letter typed after the Return lands in the field once the Return has
    // been handled.
    desktop->tap(XKeysymToKeycode(desktop->display(), XK_s));
    EXPECT_TRUE(eventually([&] { return tree().text(name).value_or("") == "Letters homes"; }))
        << "a plain Return closed the sheet: " << testing::describeWindows(desktop->display(), app->pid());
    EXPECT_TRUE(findSheet());
    ASSERT_TRUE(eventually([&] { return tree().setText(name, "Letters home"); }));

    const auto sheetPicture = [&] {
        return settled(
            [&] { return testing::screenArea(desktop->display(), sheet->x, sheet->y, sheet->width, sheet->height); });
    };
    ASSERT_TRUE(eventually([&] { return tree().setText(rules, "Sign off with love.\nsign off with love."); }));
    EXPECT_TRUE(eventually([&] { return tree().has(AccessibleElement("You already have that rule.")); }));
    ASSERT_TRUE(findSheet());
    if (!out.empty()) {
        EXPECT_TRUE(sheetPicture().save(QString::fromStdString((out / "custom-kind-editor-problem.png").string())));
    }
    ASSERT_TRUE(eventually([&] { return tree().setText(rules, "Sign off with love.\nKeep the nicknames I use."); }));
    EXPECT_TRUE(eventually([&] { return !tree().has(AccessibleElement("You already have that rule.")); }));
    ASSERT_TRUE(findSheet());
    if (!out.empty()) {
        EXPECT_TRUE(sheetPicture().save(QString::fromStdString((out / "custom-kind-editor.png").string())));
    }

    desktop->makeFrontmost(sheet->id);
    ASSERT_TRUE(eventually([&] { return testing::hasInputFocus(desktop->display(), sheet->id); }));
    const unsigned control = XKeysymToKeycode(desktop->display(), XK_Control_L);
    desktop->press(control);
    desktop->tap(returnKey);
    desktop->release(control);
    EXPECT_TRUE(eventually([&] { return !findSheet(); })) << "Ctrl+Return saves and closes";
    EXPECT_TRUE(eventually([&] { return tree().has(AccessibleElement("Letters home").startingWith()); }))
        << "the kind is listed";
}

// --- The re-clean lab in History --------------------------------------------
// The newest dictation run through every clean-up model from the History
// page's "Re-clean with" menu, its results scrolled into view
// (main-window-history-lab.png): one card for each engine this desktop has,
// none for the private cloud.
TEST_F(Screenshots, TheReCleanLabComparesTheEnginesOfThisDesktop) {
    fs::create_directories(home.path() / "config");
    seedHistory();
    dictateRecording();
    start();
    // History's column reads its heading and its count as one heading.
    const std::string counted = "History, History, " + std::to_string(std::size(samples) + 1) + " dictations";
    ASSERT_TRUE(press("History"));
    ASSERT_TRUE(eventually([&] { return tree().has(AccessibleElement(counted)); }));
    std::optional<testing::ScreenBox> reclean;
    ASSERT_TRUE(
        eventually([&] { return (reclean = tree().screenBox(AccessibleElement("Re-clean with"))).has_value(); }));
    click(*reclean);
    std::optional<testing::ShellWindow> menu;
    ASSERT_TRUE(eventually([&] { return (menu = testing::popupOf(desktop->display(), app->pid())).has_value(); }));
    // "Every model", the menu's last item.
    click({menu->x, menu->y + menu->height - 24, menu->width, 20});
    EXPECT_TRUE(eventually([&] { return tree().has(AccessibleElement("Compare models")); }));
    EXPECT_TRUE(eventually([&] { return tree().has(AccessibleElement("Rule-based")); }));
    EXPECT_TRUE(eventually([&] { return !tree().has(AccessibleElement("Running\u2026")); }));
    EXPECT_FALSE(tree().has(AccessibleElement("Private cloud")));
    // The results stand at the foot of the dictation's page.
    std::optional<testing::ScreenBox> compare;
    ASSERT_TRUE(
        eventually([&] { return (compare = tree().screenBox(AccessibleElement("Compare models"))).has_value(); }));
    testing::movePointer(desktop->display(), compare->x + 40, window->y + window->height / 2);
    for (int i = 0; i < 30; ++i) {
        XTestFakeButtonEvent(desktop->display(), 5, True, CurrentTime);
        XTestFakeButtonEvent(desktop->display(), 5, False, CurrentTime);
    }
    XFlush(desktop->display());
    testing::movePointer(desktop->display(), 2, 2);
    EXPECT_TRUE(eventually([&] {
        const auto now = tree().screenBox(AccessibleElement("Compare models"));
        return now && now->y < compare->y;
    })) << "the page did not scroll";
    keep("main-window-history-lab.png");
}

// --- The pill's states over a real dictation -------------------------------
// The capsule as it shows at the bottom of the screen while a recording is
// dictated into a field: listening, the frames right after the key goes up
// (the change to "Writing it down"), and done. Kept as pill-listening.png,
// pill-writing.png and pill-done.png; every frame goes to
// QUILLOTTE_PILL_FRAMES when that is set.
struct PillFrame {
    double at; // seconds after the key went up; negative before
    QImage picture;
    std::string state; // the state the pill had been told last
};

// The state of the newest "pill state" line of the log.
std::string lastPillState(const std::string& log) {
    const std::string line = "pill state ";
    const std::size_t at = log.rfind(line);
    if (at == std::string::npos) return {};
    const std::size_t from = at + line.size();
    return log.substr(from, log.find_first_of("\n ", from) - from);
}

std::optional<testing::ShellWindow> pillOf(Display* display, pid_t pid) {
    for (const testing::ShellWindow& w : testing::windowsOf(display, pid))
        if (w.isViewable && !w.isInTray && w.height >= 44 && w.width >= 120 && w.role != "panel") return w;
    return std::nullopt;
}

TEST_F(Screenshots, ThePillsStatesOverARealDictation) {
    fs::create_directories(home.path() / "config");
    {
        auto defaults = platform::JsonFileUserDefaults::open(home.path() / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
    }
    const fs::path wav = home.path() / "goforward.wav";
    ASSERT_EQ(std::system(("sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                           (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1")
                              .c_str()),
              0);
    auto field = testing::FieldWindowProcess::start({});
    ASSERT_TRUE(field);
    desktop->makeFrontmost(field->window());
    app = AppProcess::start({{}, {}, home.path()});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("prepared, format", std::chrono::seconds(60))) << app->log();
    // Dictated once the ready notice has gone, as the user does: while it
    // shows, it stands above the capsule.
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold ")) << app->log();
    ASSERT_TRUE(app->waitForLog("pill notice cleared")) << app->log();

    const testing::DesktopMicrophone microphone;
    desktop->press(testing::XKeys::rightAlt);
    ASSERT_TRUE(app->waitUntilHearing(0)) << app->log();
    microphone.queue(wav);
    ASSERT_TRUE(app->waitForLog("pill shown, panel on screen true"));
    std::optional<testing::ShellWindow> pill;
    ASSERT_TRUE(eventually([&] { return (pill = pillOf(desktop->display(), app->pid())).has_value(); }));
    const auto picture = [&] {
        return testing::screenArea(desktop->display(), pill->x, pill->y, pill->width, pill->height);
    };
    std::vector<PillFrame> frames;
    const auto started = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> released;
    const auto now = [&] {
        const auto from = released.value_or(started);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count() * (released ? 1 : -1);
    };
    // Listening: the bars move while the recording plays.
    ASSERT_TRUE(eventually(
        [&] {
            frames.push_back({now(), picture(), lastPillState(app->log())});
            return microphone.hasPlayed(wav);
        },
        std::chrono::seconds(30)));
    const QImage listening = frames.back().picture;
    desktop->release(testing::XKeys::rightAlt);
    released = std::chrono::steady_clock::now();
    // Every frame from the key's release until the capsule has gone.
    eventually(
        [&] {
            if (auto moved = pillOf(desktop->display(), app->pid())) pill = moved;
            const std::string log = app->log();
            frames.push_back({now(), picture(), lastPillState(log)});
            return log.find("pill dismissed") != std::string::npos;
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(eventually([&] {
        auto state = field->state();
        return state && state->text == "Go forward ten meters.";
    }));

    std::optional<QImage> writing, done;
    // Writing it down: the last frame taken while the pill was still told
    // "transcribing", by then its words have faded in.
    for (const PillFrame& frame : frames)
        if (frame.at >= 0 && frame.state == "transcribing" && !frame.picture.isNull()) writing = frame.picture;
    // Done: the last frame before the capsule went, once it stopped changing.
    for (std::size_t i = frames.size(); i-- > 1;)
        if (frames[i].at > 0 && frames[i].picture == frames[i - 1].picture && !frames[i].picture.isNull()) {
            done = frames[i].picture;
            break;
        }
    EXPECT_TRUE(writing) << "no frame showed the capsule writing the recording down";
    if (const char* dir = std::getenv("QUILLOTTE_PILL_FRAMES")) {
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i].picture.save(QString::fromStdString(std::string(dir) + "/frame-" + std::to_string(i) + "-" +
                                                          std::to_string(int(frames[i].at * 1000)) + "ms-" +
                                                          frames[i].state + ".png"));
    }
    if (!out.empty()) {
        EXPECT_TRUE(listening.save(QString::fromStdString((out / "pill-listening.png").string())));
        if (writing) {
            EXPECT_TRUE(writing->save(QString::fromStdString((out / "pill-writing.png").string())));
        }
        if (done) {
            EXPECT_TRUE(done->save(QString::fromStdString((out / "pill-done.png").string())));
        }
    }

    // The microphone sends nothing at all (its source suspended): the pill
    // says so while the key is held (pill-microphone-silent-held.png) and
    // once it is up.
    // The pill where it stands now: its width follows what it says.
    const auto settledPill = [&] {
        return settled([&] {
            if (auto moved = pillOf(desktop->display(), app->pid())) pill = moved;
            return picture();
        });
    };
    ASSERT_EQ(std::system("pactl suspend-source test_mic 1"), 0);
    desktop->press(testing::XKeys::rightAlt);
    const bool capturing = eventually([&] { return app->countInLog("session started, head covered") == 2; });
    std::optional<QImage> silentHeld;
    if (eventually([&] { return app->countInLog("pill microphone silent true") == 1; })) {
        // Once the new words have faded in and the capsule's width settled.
        silentHeld = settledPill();
    }
    desktop->release(testing::XKeys::rightAlt);
    EXPECT_TRUE(capturing);
    EXPECT_TRUE(silentHeld) << app->log();
    if (silentHeld && !out.empty()) {
        EXPECT_TRUE(silentHeld->save(QString::fromStdString((out / "pill-microphone-silent-held.png").string())));
    }
    const bool told = eventually([&] { return app->countInLog("pill state error") == 1; });
    std::optional<QImage> silent;
    if (told) {
        // Once its wiggle (half a second) is over, while the message stays.
        silent = settledPill();
    }
    (void)std::system("pactl suspend-source test_mic 0");
    EXPECT_TRUE(told) << app->log();
    if (silent && !out.empty()) {
        EXPECT_TRUE(silent->save(QString::fromStdString((out / "pill-microphone-silent.png").string())));
    }
}

} // namespace
} // namespace quillotte
