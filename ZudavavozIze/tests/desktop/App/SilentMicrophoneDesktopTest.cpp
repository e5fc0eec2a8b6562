// A microphone that sends nothing at all, as the real program meets one on
// the test desktop: with the test source suspended, a held key gives not a
// single chunk. While the key is still held the pill says the microphone is
// not available instead of "Listening", and listens again once audio comes;
// at key-up it does not tell the speaker that nothing was heard. Home, in
// the tray's panel, says the same as the pill while the key is held.
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"
#include "ZudavavozIze/tests/desktop/support/OpenboxProcess.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

// Suspends the test microphone for as long as it lives.
struct SuspendedSource {
    bool suspended = false;
    SuspendedSource() { suspend(); }
    ~SuspendedSource() { resume(); }
    void suspend() { suspended = std::system("pactl suspend-source test_mic 1") == 0; }
    bool resume() {
        if (!suspended) return true;
        suspended = std::system("pactl suspend-source test_mic 0") != 0;
        return !suspended;
    }
};

constexpr const char* unavailable = "The microphone is not available.";

// Home's headline, with its detail line, as the page reads it out.
testing::AccessibleElement homeHeadline(const std::string& title) {
    return testing::AccessibleElement("Status: " + title + " Let go of the key when you are done.").hiddenToo();
}

TEST(SilentMicrophoneInTheApplication, ASuspendedSourceIsToldAsAnUnavailableMicrophone) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    platform::TemporaryFolder home;
    fs::create_directories(home.path() / "config");
    {
        auto defaults = platform::JsonFileUserDefaults::open(home.path() / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
    }
    auto field = testing::FieldWindowProcess::start({});
    ASSERT_TRUE(field);
    desktop->makeFrontmost(field->window());
    auto app = testing::AppProcess::start({{}, {}, home.path()});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("prepared, format", std::chrono::seconds(60))) << app->log();

    SuspendedSource source;
    ASSERT_TRUE(source.suspended);
    const testing::AccessibleTree pill(app->pid());
    desktop->press(testing::XKeys::rightAlt);
    ASSERT_TRUE(app->waitForLog("capture begins")) << app->log();
    ASSERT_TRUE(app->waitForLog("pill shown, panel on screen true")) << app->log();
    ASSERT_TRUE(app->waitForLog("session started, head covered")) << app->log();
    // The key is still held: the capsule tells the truth, and the bars stop.
    EXPECT_TRUE(testing::eventually([&] { return pill.has(unavailable); }))
        << ::testing::PrintToString(pill.names()) << app->log();
    EXPECT_FALSE(pill.has("Listening"));
    EXPECT_TRUE(app->waitForLog("pill microphone silent true")) << app->log();
    EXPECT_TRUE(app->waitForLog(std::string("pill announces (high): ") + unavailable)) << app->log();
    desktop->release(testing::XKeys::rightAlt);
    EXPECT_TRUE(app->waitForLog("session stopped after 0 chunks")) << app->log();
    EXPECT_TRUE(app->waitForLog("the microphone sent no audio at all while the key was held")) << app->log();
    EXPECT_TRUE(app->waitForLog("session failed: microphoneUnavailable")) << app->log();
    EXPECT_TRUE(app->waitForLog("pill state error")) << app->log();
    const std::string log = app->log();
    EXPECT_EQ(log.find("speechEngineFailed"), std::string::npos) << "the speaker was blamed for a silent device";

    // A source that wakes while the key is held: the capsule listens again.
    const std::size_t captures = app->countInLog("capture begins");
    desktop->press(testing::XKeys::rightAlt);
    ASSERT_TRUE(app->waitForCount("capture begins", captures + 1)) << app->log();
    EXPECT_TRUE(app->waitForCount("pill microphone silent true", 2)) << app->log();
    EXPECT_TRUE(testing::eventually([&] { return pill.has(unavailable); })) << app->log();
    ASSERT_TRUE(source.resume());
    EXPECT_TRUE(app->waitForCount("pill microphone silent false", 2)) << app->log();
    EXPECT_TRUE(testing::eventually([&] { return pill.has("Listening"); }))
        << ::testing::PrintToString(pill.names()) << app->log();
    EXPECT_FALSE(pill.has(unavailable));
    desktop->release(testing::XKeys::rightAlt);
    EXPECT_TRUE(app->waitForCount("session stopped after", 2)) << app->log();

    // Home in the tray's panel: its headline says what the pill says (only
    // now open, for its title reads as the pill's does), and listens again.
    std::optional<testing::ShellWindow> icon;
    ASSERT_TRUE(icon = testing::waitForTrayIcon(desktop->display(), app->pid()));
    testing::clickCentre(desktop->display(), *icon, 1);
    ASSERT_TRUE(app->waitForLog("panel shown")) << app->log();
    source.suspend();
    ASSERT_TRUE(source.suspended);
    desktop->press(testing::XKeys::rightAlt);
    ASSERT_TRUE(app->waitForCount("capture begins", captures + 2)) << app->log();
    EXPECT_TRUE(app->waitForCount("pill microphone silent true", 3)) << app->log();
    EXPECT_TRUE(testing::eventually([&] { return pill.has(homeHeadline(unavailable)); }))
        << ::testing::PrintToString(pill.names()) << app->log();
    EXPECT_FALSE(pill.has(homeHeadline("Listening")));
    ASSERT_TRUE(source.resume());
    EXPECT_TRUE(app->waitForCount("pill microphone silent false", 3)) << app->log();
    EXPECT_TRUE(testing::eventually([&] { return pill.has(homeHeadline("Listening")); }))
        << ::testing::PrintToString(pill.names()) << app->log();
    EXPECT_FALSE(pill.has(homeHeadline(unavailable)));
    desktop->release(testing::XKeys::rightAlt);
    EXPECT_TRUE(app->waitForCount("session stopped after", 3)) << app->log();
    EXPECT_EQ(app->terminate(), 0);
}

// The share of the picture's pixels that are black.
double blackShare(const QImage& picture) {
    if (picture.isNull()) return 0;
    std::int64_t black = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            if ((picture.pixel(x, y) & 0xffffff) == 0) ++black;
    const std::int64_t all = std::int64_t((picture.width() + 1) / 2) * ((picture.height() + 1) / 2);
    return double(black) / double(all);
}

// The main window stays drawn while the pill tells of the silent microphone
// and after: every picture of it from the key's release until the pill has
// gone shows its page, never a black window.
void expectTheMainWindowDrawnThroughTheNotice(bool underAWindowManager) {
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    std::unique_ptr<testing::OpenboxProcess> openbox;
    if (underAWindowManager) {
        openbox = testing::OpenboxProcess::start(desktop->display());
        ASSERT_TRUE(openbox);
    }
    platform::TemporaryFolder home;
    fs::create_directories(home.path() / "config");
    {
        auto defaults = platform::JsonFileUserDefaults::open(home.path() / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        ASSERT_TRUE(defaults->setValue("dictation.presentation.mode", platform::DefaultsValue("dockWindow")));
    }
    auto field = testing::FieldWindowProcess::start({});
    ASSERT_TRUE(field);
    auto app = testing::AppProcess::start({{}, {}, home.path()});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("prepared, format", std::chrono::seconds(60))) << app->log();
    std::optional<testing::ShellWindow> window;
    ASSERT_TRUE(testing::eventually(
        [&] { return (window = testing::mainWindowOf(desktop->display(), app->pid())).has_value(); }));
    const auto picture = [&] {
        return testing::screenArea(desktop->display(), window->x, window->y, window->width, window->height);
    };
    ASSERT_TRUE(testing::eventually([&] { return blackShare(picture()) < 0.5; })) << "the window was never drawn";
    desktop->makeFrontmost(field->window());

    SuspendedSource source;
    ASSERT_TRUE(source.suspended);
    desktop->press(testing::XKeys::rightAlt);
    ASSERT_TRUE(app->waitForLog("pill microphone silent true")) << app->log();
    desktop->release(testing::XKeys::rightAlt);
    std::vector<double> shares;
    testing::eventually(
        [&] {
            shares.push_back(blackShare(picture()));
            return app->log().find("pill dismissed") != std::string::npos;
        },
        std::chrono::seconds(30));
    EXPECT_NE(app->log().find("session failed: microphoneUnavailable"), std::string::npos) << app->log();
    ASSERT_FALSE(shares.empty());
    const double worst = *std::max_element(shares.begin(), shares.end());
    EXPECT_LT(worst, 0.5) << "the main window went black in "
                          << std::count_if(shares.begin(), shares.end(), [](double s) { return s >= 0.5; }) << " of "
                          << shares.size() << " pictures";
    EXPECT_EQ(app->terminate(), 0);
}

TEST(SilentMicrophoneInTheApplication, TheMainWindowStaysDrawnThroughTheNotice) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    expectTheMainWindowDrawnThroughTheNotice(false);
}

TEST(SilentMicrophoneInTheApplication, TheMainWindowStaysDrawnThroughTheNoticeUnderAWindowManager) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    expectTheMainWindowDrawnThroughTheNotice(true);
}

} // namespace
} // namespace quillotte
