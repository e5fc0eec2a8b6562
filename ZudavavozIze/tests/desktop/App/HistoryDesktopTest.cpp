// The history in the running program: a dictation of a real recording
// leaves its row in the store files of the user's data folder, and the next
// start of quillotte reads it back.
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

// "go forward ten meters" from pocketsphinx's test data, as a WAV with a
// second of silence after it.
void writeGoForward(const fs::path& wav) {
    const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

// 40 dictations of the last hours, recorded through the history store and
// folded into the store file.
void recordForty(const fs::path& data) {
    ManualScheduler scheduler;
    auto container = testing::openStore(data);
    ASSERT_TRUE(container);
    auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    for (int i = 0; i < 40; ++i) {
        DictationDraft draft;
        draft.identifier = Uuid::random();
        // Within the retention: the last hours.
        draft.createdAt = Date::fromUnixSeconds(static_cast<double>(std::time(nullptr)) - 3600.0 + 60.0 * i);
        draft.timeZone = TimeZone::utc();
        draft.insertedText = draft.cleanedText = draft.rawTranscript = "dictation number " + std::to_string(i);
        draft.sourceDeviceName = "Mac";
        testing::valueOf(testing::runTask(scheduler, history->recordDictation(draft)));
    }
    container->foldLogs();
}

// The dictations and the day's roll-ups the store in `data` holds.
std::pair<std::int64_t, std::int64_t> dictationsAndRolledUp(const fs::path& data) {
    ManualScheduler scheduler;
    auto container = testing::openStore(data);
    if (!container) return {-1, -1};
    auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    std::int64_t counted = 0;
    for (const auto& day : testing::valueOf(testing::runTask(scheduler, history->dailyRollups())))
        counted += day.dictationCount;
    return {testing::valueOf(testing::runTask(scheduler, history->dictationCount())), counted};
}

TEST(HistoryInTheApplication, ADictationLeavesItsRowAndTheNextStartReadsItBack) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    const fs::path wav = home.path() / "goforward.wav";
    ASSERT_NO_FATAL_FAILURE(writeGoForward(wav));

    auto dictation = testing::AppProcess::start({{"--dictate-file", wav.string(), "--print"}, {}, home.path()});
    ASSERT_TRUE(dictation);
    ASSERT_EQ(dictation->waitForExit(std::chrono::seconds(90)), 0) << dictation->log();
    EXPECT_NE(dictation->log().find("the history holds 0 dictations"), std::string::npos);

    // The row, as the store files on disk hold it.
    {
        ManualScheduler scheduler;
        auto container = testing::openStore(home.path() / "data");
        ASSERT_TRUE(container);
        auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
        auto rows = testing::valueOf(testing::runTask(scheduler, history->recentRecords(10)));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].rawTranscript, "go forward ten meters");
        EXPECT_EQ(rows[0].insertedText, "Go forward ten meters.");
        EXPECT_EQ(rows[0].speechEngineIdentifier, "apple.dictation-transcriber");
    }

    // The application as a user starts it, on the same data.
    auto app = testing::AppProcess::start({{}, {}, home.path()});
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->waitForLog("the history holds 1 dictations")) << app->log();
    EXPECT_TRUE(app->waitForLog("retention thirtyDays on startUp: deleted=0 cleared=0 clips=0"));
    EXPECT_EQ(app->terminate(), 0);
}

// Ten bytes of the synced store's header overwritten (the schema cookie's
// low half, the schema format, the cache size): SQLite refuses the file,
// every page of which is whole. The run sets it aside, carries its 40
// dictations, saves the new one beside them, says so, and makes the day's
// roll-up before it ends.
TEST(HistoryInTheApplication, AHeaderSqliteRefusesLosesNoDictation) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    const fs::path wav = home.path() / "goforward.wav";
    ASSERT_NO_FATAL_FAILURE(writeGoForward(wav));
    ASSERT_NO_FATAL_FAILURE(recordForty(home.path() / "data"));
    const fs::path synced = home.path() / "data" / "Store" / "Synced.sqlite";
    {
        std::string bytes = testing::readFile(synced);
        for (std::size_t i = 42; i < 52; ++i) bytes[i] = static_cast<char>(0xa5 ^ i);
        testing::writeFile(synced, bytes);
    }
    auto run = testing::AppProcess::start({{"--dictate-file", wav.string(), "--print"}, {}, home.path()});
    ASSERT_TRUE(run);
    ASSERT_EQ(run->waitForExit(std::chrono::seconds(90)), 0) << run->log();
    EXPECT_EQ(run->log().find("could not open the store"), std::string::npos) << run->log();
    EXPECT_NE(run->log().find("Quillotte found its data damaged. It set the file aside as Synced.sqlite.unreadable-"),
              std::string::npos)
        << run->log();
    EXPECT_NE(run->log().find("carried all "), std::string::npos) << run->log();

    ManualScheduler scheduler;
    auto container = testing::openStore(home.path() / "data");
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->recoveries().empty());
    auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    EXPECT_EQ(testing::valueOf(testing::runTask(scheduler, history->dictationCount())), 41);
    const auto rows = testing::valueOf(testing::runTask(scheduler, history->recentRecords(1)));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].insertedText, "Go forward ten meters.");
    // The rebuild the new dictation asked for ran before the run ended: the
    // roll-ups count all 41.
    std::int64_t counted = 0;
    for (const auto& day : testing::valueOf(testing::runTask(scheduler, history->dailyRollups())))
        counted += day.dictationCount;
    EXPECT_EQ(counted, 41);
}

// A zeroed page of the word index: the run's own write meets the damage,
// the store is mended while the run ends, and the end waits for the mend,
// so the new dictation is saved and counted in the day's roll-up.
TEST(HistoryInTheApplication, DamageTheLastWriteMeetsIsMendedBeforeTheRunEnds) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    const fs::path wav = home.path() / "goforward.wav";
    ASSERT_NO_FATAL_FAILURE(writeGoForward(wav));
    ASSERT_NO_FATAL_FAILURE(recordForty(home.path() / "data"));
    const fs::path synced = home.path() / "data" / "Store" / "Synced.sqlite";
    std::int64_t root = 0;
    {
        auto db = SqliteDatabase::open(synced.string(), SqliteDatabase::Mode::readOnly);
        ASSERT_TRUE(db);
        root = *db->queryInteger("SELECT rootpage FROM sqlite_schema WHERE name = 'HistorySearch_idx'");
    }
    {
        std::string bytes = testing::readFile(synced);
        std::fill_n(bytes.begin() + (root - 1) * 4096, 4096, '\0');
        testing::writeFile(synced, bytes);
    }
    auto run = testing::AppProcess::start({{"--dictate-file", wav.string(), "--print"}, {}, home.path()});
    ASSERT_TRUE(run);
    ASSERT_EQ(run->waitForExit(std::chrono::seconds(90)), 0) << run->log();
    EXPECT_NE(run->log().find("the store is damaged"), std::string::npos) << run->log();
    EXPECT_NE(run->log().find("the roll-ups are rebuilt before the end"), std::string::npos) << run->log();
    EXPECT_EQ(dictationsAndRolledUp(home.path() / "data"), std::make_pair(std::int64_t{41}, std::int64_t{41}));
}

// Another user of the computer can read nothing the program writes: the
// store, its WAL, the journal of rows, the settings; and what an earlier
// version left open to others is narrowed at the start.
TEST(HistoryInTheApplication, EveryFileTheProgramWritesIsTheUsersAlone) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    const fs::path wav = home.path() / "goforward.wav";
    ASSERT_NO_FATAL_FAILURE(writeGoForward(wav));
    const fs::path earlier = home.path() / "data" / "Voice";
    fs::create_directories(earlier);
    ::chmod((home.path() / "data").c_str(), 0755);
    ::chmod(earlier.c_str(), 0755);
    std::ofstream(earlier / "takes.json") << "[]";
    ::chmod((earlier / "takes.json").c_str(), 0644);

    auto dictation = testing::AppProcess::start({{"--dictate-file", wav.string(), "--print"}, {}, home.path()});
    ASSERT_TRUE(dictation);
    ASSERT_EQ(dictation->waitForExit(std::chrono::seconds(90)), 0) << dictation->log();
    // The run wrote its row: the store, its WAL and the journal are there.
    for (const char* file : {"Synced.sqlite", "Synced.sqlite-wal", "Local.sqlite", "PendingDictations.jsonl"})
        EXPECT_TRUE(fs::exists(home.path() / "data" / "Store" / file)) << file;
    for (const char* folder : {"data", "config", "cache"})
        EXPECT_EQ(testing::openToOthers(home.path() / folder), std::vector<std::string>{}) << folder;
}

// A small file system of its own as the data folder, unmounted at the end.
class SmallDataFolder {
public:
    SmallDataFolder(const fs::path& folder, const char* size) : folder_(folder) {
        fs::create_directories(folder);
        const std::string options = std::string("size=") + size + ",mode=0700";
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        error_ = mounted_ ? 0 : errno;
    }
    ~SmallDataFolder() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    int error() const { return error_; }
    // Writes until the file system has no room left.
    void fill() const {
        std::ofstream filler(folder_ / "filler", std::ios::binary);
        const std::string block(64 * 1024, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }

private:
    fs::path folder_;
    bool mounted_ = false;
    int error_ = 0;
};

// The disk fills up while a dictation runs: the text still lands, the user
// is told at once (once), and the quit says the row is lost with it,
// instead of only a log line.
TEST(HistoryInTheApplication, AFullDiskIsToldAtOnceAndAQuitThatLosesTheRowSaysSo) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    const SmallDataFolder data(home.path() / "data", "4m");
    if (!data.mounted()) GTEST_SKIP() << "a small file system cannot be mounted here: " << std::strerror(data.error());
    const fs::path wav = home.path() / "goforward.wav";
    ASSERT_NO_FATAL_FAILURE(writeGoForward(wav));
    const fs::path printed = home.path() / "printed.txt";
    auto run = testing::AppProcess::start({{"--dictate-file", wav.string(), "--print"}, {}, home.path()}, printed);
    ASSERT_TRUE(run);
    // The store is open and the start's own writes are done: then the disk fills.
    ASSERT_TRUE(run->waitForLog("retention thirtyDays on startUp")) << run->log();
    data.fill();
    ASSERT_EQ(run->waitForExit(std::chrono::seconds(90)), 0) << run->log();
    std::ifstream in(printed);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "Go forward ten meters.\n");
    EXPECT_EQ(run->countInLog("pill notice: Not saved to the history: the disk is full"), 1u) << run->log();
    EXPECT_EQ(run->countInLog("quillotte: 1 dictation could not be saved to the history (the disk is full) and is "
                              "lost with this quit"),
              1u)
        << run->log();
}

// No display, no session bus, no sound server, and around them a store
// file that is not a database, no Whisper model for the chosen Whisper
// engine and no clean-up model: it starts, says each of them, keeps the
// unreadable file, and ends cleanly when asked.
TEST(HistoryInTheApplication, AnUnreadableStoreAndMissingModelsOnABareDesktopAreSaidAndNothingIsLost) {
    testing::TemporaryFolder home;
    fs::create_directories(home.path() / "data" / "Store");
    fs::create_directories(home.path() / "config");
    const std::string notes = "my own notes, saved here by mistake\n";
    std::ofstream(home.path() / "data" / "Store" / "Synced.sqlite") << notes;
    std::ofstream(home.path() / "config" / "defaults.json")
        << R"({"version": 1, "values": {"dictation.engine.speech": {"string": "whisper"}}})";

    auto app = testing::AppProcess::start({{},
                                           {{"DISPLAY", std::nullopt},
                                            {"WAYLAND_DISPLAY", std::nullopt},
                                            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"},
                                            {"PULSE_SERVER", "unix:/nonexistent/pulse"},
                                            {"AT_SPI_BUS_ADDRESS", std::nullopt}},
                                           home.path()});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("launched, onboarding completed"));
    EXPECT_TRUE(app->waitForLog("Quillotte could not read its data, so it set the file aside as Synced.sqlite."));
    EXPECT_TRUE(app->waitForLog("the on-device clean-up model is not in place: there is no model at "));
    EXPECT_TRUE(app->waitForLog("speech engine warm-up failed: modelUnavailable"));
    EXPECT_TRUE(app->waitForLog("the history holds 0 dictations"));
    EXPECT_TRUE(app->waitForLog("the trigger is not running: "));
    // The tooltip says only what the clicks do; on a desktop the menu tells (below).
    ASSERT_TRUE(app->waitForLog(
        "status item waveform: Quillotte; tooltip: Quillotte. Click to open, right-click for the menu."));
    EXPECT_EQ(app->terminate(), 0);

    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(home.path() / "data" / "Store")) {
        if (entry.path().filename().string().starts_with("Synced.sqlite.unreadable-")) {
            std::ifstream in(entry.path());
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), notes);
            ++kept;
        }
    }
    EXPECT_EQ(kept, 1u);
    EXPECT_EQ(testing::openToOthers(home.path() / "data"), std::vector<std::string>{}) << "the set-aside copy too";
}

// On the desktop the user reads what became of the data in the tray icon's
// menu, at its next opening, and the unreadable file is kept.
TEST(HistoryInTheApplication, OnTheDesktopTheTrayMenuSaysWhereTheUnreadableStoreWent) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    testing::TemporaryFolder home;
    fs::create_directories(home.path() / "data" / "Store");
    fs::create_directories(home.path() / "config");
    const std::string notes = "my own notes, saved here by mistake\n";
    std::ofstream(home.path() / "data" / "Store" / "Synced.sqlite") << notes;
    std::ofstream(home.path() / "config" / "defaults.json")
        << R"({"version": 1, "values": {"dictation.onboarding.completed": {"bool": true}}})";

    auto app = testing::AppProcess::start({{}, {}, home.path()});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("status item installed, tray available true")) << app->log();
    ASSERT_TRUE(app->waitForLog("the history holds 0 dictations")) << app->log();
    ASSERT_TRUE(testing::openTrayMenu(desktop->display(), app->pid())) << app->log();
    ASSERT_TRUE(app->waitForLog("menu opened: ")) << app->log();
    bool toldInMenu = false;
    std::istringstream lines(app->log());
    for (std::string line; std::getline(lines, line);)
        toldInMenu |= line.find("menu opened: ") != std::string::npos &&
                      line.find("set the file aside as Synced.sqlite.unreadable-") != std::string::npos;
    EXPECT_TRUE(toldInMenu) << app->log();
    desktop->tap(9); // Escape
    EXPECT_TRUE(testing::eventually([&] { return !testing::popupOf(desktop->display(), app->pid()).has_value(); }));
    EXPECT_EQ(app->terminate(), 0);

    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(home.path() / "data" / "Store"))
        if (entry.path().filename().string().starts_with("Synced.sqlite.unreadable-")) {
            std::ifstream in(entry.path());
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), notes);
            ++kept;
        }
    EXPECT_EQ(kept, 1u);
}

// A data folder that cannot be made: the app runs without a store and says so.
TEST(HistoryInTheApplication, AStoreThatCannotBeMadeIsSaidAndTheAppStillDictates) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    // A file where the data folder should be (root may write anywhere, so
    // permissions would not show it).
    std::ofstream(home.path() / "data") << "x";
    const fs::path wav = home.path() / "goforward.wav";
    ASSERT_NO_FATAL_FAILURE(writeGoForward(wav));
    const fs::path printed = home.path() / "printed.txt";
    auto run = testing::AppProcess::start({{"--dictate-file", wav.string(), "--print"}, {}, home.path()}, printed);
    ASSERT_TRUE(run);
    ASSERT_EQ(run->waitForExit(std::chrono::seconds(90)), 0) << run->log();
    EXPECT_NE(run->log().find("could not open the store: "), std::string::npos) << run->log();
    std::ifstream in(printed);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "Go forward ten meters.\n");
}

} // namespace
} // namespace quillotte
