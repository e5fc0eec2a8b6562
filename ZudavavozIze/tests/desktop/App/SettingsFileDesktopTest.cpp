// What the running program does with the user's settings file and with a
// second copy of itself: the --dictate-file road leaves the file as it is,
// and without a session bus a lock file keeps a second copy out.
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";
constexpr unsigned keyEscape = 9;

// The bus and sound entries name sockets that do not exist instead of being left out, because
// client libraries look for a default socket when the variable is missing. A dead address makes
// the connection fail even on a machine with a live session.
const std::map<std::string, std::optional<std::string>> bareDesktop{
    {"DISPLAY", std::nullopt},
    {"WAYLAND_DISPLAY", std::nullopt},
    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"},
    {"PULSE_SERVER", "unix:/nonexistent/pulse"},
    {"AT_SPI_BUS_ADDRESS", std::nullopt}};

TEST(SettingsFileInTheApplication, TheDictateRoadLeavesTheSettingsFileByteForByte) {
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    const fs::path wav = home.path() / "goforward.wav";
    // The source is headerless PCM, so rate, sample type, width and channel count must be spelled
    // out for sox. The closing "pad 0 1" adds nothing in front and one second of silence after the
    // words.
    const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::create_directories(home.path() / "config");
    const fs::path defaults = home.path() / "config" / "defaults.json";
    testing::writeFile(defaults, R"({"version": 1, "values": {"dictation.onboarding.completed": {"bool": true}}})");
    // The comparison is made with what is on disk, so it covers whitespace and key order as well
    // as the values.
    const std::string before = testing::readFile(defaults);

    // The second run starts on the data folder that the first one left behind, so a write made
    // just on a later start would show too.
    for (int run = 0; run < 2; ++run) {
        auto dictation = testing::AppProcess::start({{"--dictate-file", wav.string(), "--print"}, {}, home.path()});
        ASSERT_TRUE(dictation);
        // The wait yields an optional status. An empty one does not equal 0, so a run without an
        // exit status fails here as well.
        ASSERT_EQ(dictation->waitForExit(std::chrono::seconds(90)), 0) << dictation->log();
        EXPECT_EQ(dictation->log().find("seeded"), std::string::npos) << dictation->log();
    }
    EXPECT_EQ(testing::readFile(defaults), before);
    // The deny list is the application's to seed, on its first start.
    auto store = SqliteDatabase::open((home.path() / "data" / "Store" / "Synced.sqlite").string());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->queryInteger("SELECT count(*) FROM \"AppStyleOverride\""), 0);
}

TEST(SettingsFileInTheApplication, WithoutASessionBusALockFileKeepsASecondCopyOut) {
    testing::TemporaryFolder home;
    fs::create_directories(home.path() / "config");
    testing::writeFile(home.path() / "config" / "defaults.json",
                       R"({"version": 1, "values": {"dictation.onboarding.completed": {"bool": true}}})");
    auto first = testing::AppProcess::start({{}, bareDesktop, home.path()});
    ASSERT_TRUE(first);
    // The first copy must be up before the second starts; otherwise the second could take the lock
    // and the two would swap roles.
    ASSERT_TRUE(first->waitForLog("launched, onboarding completed")) << first->log();

    auto second = testing::AppProcess::start({{}, bareDesktop, home.path()});
    ASSERT_TRUE(second);
    // Being turned away counts as an orderly end, with status 0, so the log has to tell why the
    // program left.
    EXPECT_EQ(second->waitForExit(std::chrono::seconds(30)), 0) << second->log();
    EXPECT_NE(second->log().find("another copy holds"), std::string::npos) << second->log();
    // The second copy has already exited, so its log can no longer gain this line.
    EXPECT_EQ(second->log().find("launched, onboarding completed"), std::string::npos);

    // The first copy goes on, and once it has ended the next start is the one copy.
    EXPECT_EQ(first->terminate(), 0);
    // The same home is used again, so a lock that outlived the first copy would stop this start.
    auto third = testing::AppProcess::start({{}, bareDesktop, home.path()});
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->waitForLog("launched, onboarding completed")) << third->log();
    EXPECT_EQ(third->terminate(), 0);
}

TEST(SettingsFileInTheApplication, ASettingsFileThatDoesNotReadIsSetAsideAndTheUserIsTold) {
    testing::TemporaryFolder home;
    fs::create_directories(home.path() / "config");
    // The text breaks off inside the key "bool", so it is not valid JSON. The onboarding flag is
    // lost with it, which is why this test waits for other lines than "launched, onboarding
    // completed".
    const std::string garbled = R"({"version": 1, "values": {"dictation.onboarding.completed": {"bo)";
    testing::writeFile(home.path() / "config" / "defaults.json", garbled);

    auto app = testing::AppProcess::start({{}, bareDesktop, home.path()});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("could not read its settings, so they are back at their defaults. The old file is " +
                                (home.path() / "config" / "defaults.json.corrupt-").string()))
        << app->log();
    // The tooltip says only what the clicks do; the notice is the menu's (below).
    ASSERT_TRUE(app->waitForLog(
        "status item waveform: Quillotte; tooltip: Quillotte. Click to open, right-click for the menu."))
        << app->log();
    // The wait above matches part of a line, so a tooltip with the notice added behind it would
    // also satisfy it. This check rules that out.
    EXPECT_EQ(app->log().find("tooltip: Quillotte. Click to open, right-click for the menu. Quillotte could not"),
              std::string::npos)
        << app->log();
    EXPECT_EQ(app->terminate(), 0);

    // The comparison in the loop does not run when no file matches, so the count is what proves
    // that a copy was kept, and that there is just one.
    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(home.path() / "config"))
        if (entry.path().filename().string().starts_with("defaults.json.corrupt-")) {
            EXPECT_EQ(testing::readFile(entry.path()), garbled);
            ++kept;
        }
    EXPECT_EQ(kept, 1u);
}

// On the desktop the user reads it where the program shows it: a row of
// the tray icon's menu, at the next opening.
TEST(SettingsFileInTheApplication, OnTheDesktopTheTrayMenuSaysTheSettingsFileWasSetAside) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    testing::TemporaryFolder home;
    fs::create_directories(home.path() / "config");
    const std::string garbled = R"({"version": 1, "values": {"dictation.presentation.mode": {"st)";
    testing::writeFile(home.path() / "config" / "defaults.json", garbled);

    auto app = testing::AppProcess::start({{}, {}, home.path()});
    ASSERT_TRUE(app);
    // The icon must be in the tray before the test can open its menu.
    ASSERT_TRUE(app->waitForLog("status item installed, tray available true")) << app->log();
    ASSERT_TRUE(testing::openTrayMenu(desktop->display(), app->pid())) << app->log();
    ASSERT_TRUE(app->waitForLog("menu opened: ")) << app->log();
    bool toldInMenu = false;
    // The notice has to stand on the same line as "menu opened: ". A line holding the notice
    // alone, such as one written at start-up, leaves toldInMenu false.
    std::istringstream lines(app->log());
    for (std::string line; std::getline(lines, line);)
        toldInMenu |= line.find("menu opened: ") != std::string::npos &&
                      line.find("Quillotte could not read its settings, so they are back at their defaults.") !=
                          std::string::npos;
    EXPECT_TRUE(toldInMenu) << app->log();
    desktop->tap(keyEscape);
    // The popup takes a moment to close, so its absence is polled for before the program is ended.
    EXPECT_TRUE(testing::eventually([&] { return !testing::popupOf(desktop->display(), app->pid()).has_value(); }));
    EXPECT_EQ(app->terminate(), 0);

    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(home.path() / "config"))
        if (entry.path().filename().string().starts_with("defaults.json.corrupt-")) {
            EXPECT_EQ(testing::readFile(entry.path()), garbled);
            ++kept;
        }
    EXPECT_EQ(kept, 1u);
}

} // namespace
} // namespace quillotte
