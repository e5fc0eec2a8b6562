// The deep set's level list of the running program on the test desktop, at
// the main window's default and smallest size: after the short set and
// level 1 (takes written through the course's own storage), the path is
// scrolled with the wheel and the keys to its last level, and the left
// column to its last chapter row, each then inside the window. With
// QUILLOTTE_SCREENSHOT_DIR set (scripts/screenshots.sh), the list is kept
// as pictures at its top and scrolled to its end.
#include "DictationCore/Teach/TeachSet.h"
#include "DictationCore/Teach/TeachStorage.h"
#include "DictationCore/Teach/VoiceSets.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <QImage>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AccessibleElement;
using testing::AccessibleTree;
using testing::AppProcess;
using testing::eventually;
using testing::ScreenBox;

constexpr const char* mainTitle = "Quillotte";

bool inside(const ScreenBox& inner, const ScreenBox& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

ScreenBox boxOf(const testing::ShellWindow& window) { return {window.x, window.y, window.width, window.height}; }

std::string describe(const ScreenBox& box) {
    return std::to_string(box.width) + "x" + std::to_string(box.height) + " at " + std::to_string(box.x) + "," +
           std::to_string(box.y);
}

class VoiceLevelList : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        home = fs::temp_directory_path() / ("quillotte-levels-" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home / "config");
        testing::movePointer(desktop->display(), 2, 2);
        if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR")) out = dir;
    }
    void TearDown() override {
        app.reset();
        std::error_code error;
        if (!home.empty()) fs::remove_all(home, error);
    }

    // The short set and level 1 read, each sentence kept, as the course stores them.
    void seedTakes() {
        const std::optional<VoiceSets>& sets = VoiceSets::fromResource();
        ASSERT_TRUE(sets);
        TeachStorage storage(home / "data");
        const Date at = Date::fromUnixSeconds(
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - 3600);
        const auto save = [&](const VoiceSentence& sentence, std::int64_t level, std::int64_t index,
                              const TeachSet& set) {
            TeachTake take;
            take.sentenceID = sentence.id;
            take.level = level;
            take.sentenceIndex = index;
            take.reference = sentence.text;
            take.hypothesis = sentence.text;
            take.peakLevel = 0.5;
            take.duration = 3;
            take.recordedAt = at;
            ASSERT_TRUE(storage.saveTakes(take, set));
        };
        for (std::size_t i = 0; i < sets->shortSet.size(); ++i)
            save(sets->shortSet[i], 0, static_cast<std::int64_t>(i), TeachSet::shortSet());
        const VoiceLevel& first = sets->fixedLevels.front();
        for (std::size_t i = 0; i < first.sentences.size(); ++i)
            save(first.sentences[i], 1, static_cast<std::int64_t>(i), TeachSet::level(1));
    }
    void start() {
        auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        ASSERT_TRUE(defaults->setValue("dictation.presentation.mode", platform::DefaultsValue("dockWindow")));
        defaults.reset();
        app = AppProcess::start({{}, {{"QUILLOTTE_LOG_LEVEL", "info"}}, home});
        ASSERT_TRUE(app);
        ASSERT_TRUE(
            eventually([&] { return (window = testing::mainWindowOf(desktop->display(), app->pid())).has_value(); }));
        desktop->makeFrontmost(window->id);
    }
    AccessibleTree tree() const { return AccessibleTree(app->pid()); }
    bool press(const AccessibleElement& element) {
        return eventually([&] { return tree().press(element); });
    }
    std::optional<ScreenBox> boxOfElement(AccessibleElement element) {
        element.window = mainTitle;
        return tree().screenBox(element);
    }
    // Five notches of the wheel (button 4 up, 5 down): the page is some
    // 7000 pixels tall, and each look at the accessibility tree takes a while.
    void wheel(const ScreenBox& over, unsigned button) {
        testing::movePointer(desktop->display(), over.x + over.width / 2, over.y + over.height / 2);
        for (int notch = 0; notch < 5; ++notch) {
            XTestFakeButtonEvent(desktop->display(), button, True, CurrentTime);
            XTestFakeButtonEvent(desktop->display(), button, False, CurrentTime);
        }
        XFlush(desktop->display());
    }
    // The part of the window the page shows its content in: under the
    // window's bar, above the page's bottom margin.
    ScreenBox page() const { return {window->x, window->y + 74, window->width, window->height - 74 - 36}; }
    void click(int x, int y) {
        testing::movePointer(desktop->display(), x, y);
        XTestFakeButtonEvent(desktop->display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(desktop->display(), 1, False, CurrentTime);
    }
    ::testing::AssertionResult wheelsInto(const AccessibleElement& element, const ScreenBox& over);
    void keep(const std::string& name) {
        if (out.empty()) return;
        QImage last, now;
        eventually([&] {
            now = testing::screenArea(desktop->display(), window->x, window->y, window->width, window->height);
            const bool same = !now.isNull() && now == last;
            last = now;
            return same;
        });
        EXPECT_TRUE(now.save(QString::fromStdString((out / name).string()))) << name;
    }

    std::unique_ptr<testing::X11TestDesktop> desktop;
    fs::path home;
    fs::path out;
    std::unique_ptr<AppProcess> app;
    std::optional<testing::ShellWindow> window;
};

// Reaches the end of one scrolling part of the page: the element comes
// inside the window by the wheel over `over`, then goes out of it again when
// wheeled back up.
::testing::AssertionResult VoiceLevelList::wheelsInto(const AccessibleElement& element, const ScreenBox& over) {
    const ScreenBox frame = page();
    const auto shown = [&] {
        const auto box = boxOfElement(element);
        return box && inside(*box, frame);
    };
    if (shown()) return ::testing::AssertionFailure() << element.name << " is shown before any scrolling";
    if (!eventually([&] {
            wheel(over, 5);
            return shown();
        })) {
        const auto box = boxOfElement(element);
        return ::testing::AssertionFailure() << "the wheel did not bring " << element.name << " into the window "
                                             << describe(frame) << ": " << (box ? describe(*box) : "not found");
    }
    return ::testing::AssertionSuccess();
}

TEST_F(VoiceLevelList, EveryLevelAndEveryChapterRowCanBeReachedAtTheDefaultAndTheSmallestSize) {
    seedTakes();
    start();
    ASSERT_EQ(window->width, 1080);
    ASSERT_TRUE(app->waitForLog("content 1080x680")) << app->log();
    const int smallest = testing::smallestMainWindowHeight(*window);
    AccessibleElement voice("Voice");
    voice.window = mainTitle;
    ASSERT_TRUE(press(voice));
    ASSERT_TRUE(app->waitForLog("voice takes read: 20 of the short set, level 2 current")) << app->log();
    ASSERT_TRUE(press(AccessibleElement::button("Open the deep set", mainTitle)));
    ASSERT_TRUE(app->waitForLog("voice page path")) << app->log();

    const AccessibleElement lastLevel = AccessibleElement::button(
        "Level 60, skipped: it is written from what it hears you miss, and there are none on this computer yet",
        mainTitle);
    const AccessibleElement lastChapter("The short set again, Not yet");
    for (const int width : {1080, 960}) {
        SCOPED_TRACE("window " + std::to_string(width) + " wide");
        if (width == 960) {
            testing::moveResize(desktop->display(), window->id, window->x, window->y, 960, smallest);
            ASSERT_TRUE(eventually([&] {
                window = testing::mainWindowOf(desktop->display(), app->pid());
                return window && window->width == 960 && window->height == smallest;
            })) << "the smallest window";
        }
        const std::string size = width == 1080 ? "" : "-smallest";
        // Beside the path (wide) the column and the path scroll each by
        // itself; under it (the smallest window) they scroll as one.
        const bool wide = width == 1080;
        const ScreenBox frame = boxOf(*window);
        const ScreenBox column{frame.x + frame.width * 35 / 100, frame.y + frame.height * 6 / 10, 1, 1};
        const ScreenBox path{frame.x + frame.width * 72 / 100, column.y, 1, 1};
        const AccessibleElement top = wide ? AccessibleElement::button("Level 1, done", mainTitle)
                                           : AccessibleElement::button("Continue level 2", mainTitle);
        const auto atTop = [&] {
            const auto box = boxOfElement(top);
            return box && inside(*box, page());
        };
        ASSERT_TRUE(eventually(atTop)) << "the page does not open at its top";
        keep("voice-levels" + size + "-top.png");

        // The path, by the wheel, to its last level.
        EXPECT_TRUE(wheelsInto(lastLevel, path));
        keep("voice-levels" + size + "-end.png");
        // Back up by the wheel, then down again by the keys: a click on the
        // ground beside the path's tiles gives it the keyboard.
        ASSERT_TRUE(eventually([&] {
            wheel(path, 4);
            return atTop();
        })) << "the wheel did not go back up";
        click(frame.x + frame.width - 70, path.y);
        EXPECT_TRUE(eventually([&] {
            desktop->tap(XKeysymToKeycode(desktop->display(), XK_Next));
            const auto box = boxOfElement(lastLevel);
            return box && inside(*box, page());
        })) << "Page Down did not bring the last level into view";

        // The chapters list, to its last row.
        if (!wide) {
            ASSERT_TRUE(eventually([&] {
                wheel(column, 4);
                return atTop();
            }));
        }
        EXPECT_TRUE(wheelsInto(lastChapter, column));
    }
}

} // namespace
} // namespace quillotte
