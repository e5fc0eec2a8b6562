#include "DictationCore/Apps/InsertionDenyList.h"
#include "DictationData/History/CorrectionEventBus.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/ModelError.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/HistoryFixture.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "Platform/Cloud/MirroringEventCenter.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "ZudavavozIze/App/EnvironmentPresentation.h"
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"
#include "ZudavavozIze/Presentation/MenuBarCommands.h"
#include "ZudavavozIze/Session/HistoryWriting.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

namespace quillotte {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using testing::EnvironmentHarness;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr AppEnvironment::Options withStore{true, true};

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool anyMessageContains(const std::vector<std::string>& messages, const std::string& part) {
    for (const std::string& m : messages)
        if (m.find(part) != std::string::npos) return true;
    return false;
}

class AppEnvironmentStores : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
};

TEST_F(AppEnvironmentStores, AStartWithAStoreSeedsOnceAppliesRetentionAndSaysWhatTheHistoryHolds) {
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.started(withStore);
    ASSERT_TRUE(env.store().isOpen());
    ASSERT_TRUE(env.store().historyStore());
    ASSERT_TRUE(env.store().personalizationStore());
    EXPECT_EQ(env.store().correctionEvents(), CorrectionEventBus::shared());
    EXPECT_EQ(env.store().problem.get(), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Store" / "Synced.sqlite"));

    const std::size_t entries = InsertionDenyList::entries().size();
    EXPECT_TRUE(h.logged("seeded " + std::to_string(entries) + " deny list rows"));
    EXPECT_TRUE(h.settings->denyListSeeded.get());
    auto rows =
        testing::valueOf(testing::runTask(h.scheduler, env.store().personalizationStore()->appStyleOverrides()));
    EXPECT_EQ(rows.size(), entries);
    for (const AppStyleOverrideRecord& row : rows) EXPECT_TRUE(row.blocksInsertion) << row.bundleIdentifier;
    EXPECT_TRUE(h.logged("device kind written over a name on 0 records"));
    EXPECT_TRUE(h.logged("retention thirtyDays on startUp: deleted=0 cleared=0 clips=0", "History"));
    EXPECT_TRUE(h.logged("the history holds 0 dictations", "History"));

    // A changed retention setting is applied at once; an unchanged one is not.
    h.settings->retentionPreset = RetentionPreset::forever;
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(anyMessageContains(h.messages("History"), "retention forever on settingChanged"));
    h.settings->retentionPreset = RetentionPreset::forever;
    h.scheduler.runUntilIdle();
    std::size_t changed = 0;
    for (const std::string& m : h.messages("History")) changed += m.find("on settingChanged") != std::string::npos;
    EXPECT_EQ(changed, 1u);
}

// Another process holds the store's write lock at start: the seeding's
// writes fail after a short wait instead of holding the personal store for
// ten seconds a row, its reads go on, and the seeding is tried again.
// A replacement made by voice and then taken back takes back the correction
// learned from it; the session hears of the take-back, personalization acts.
TEST_F(AppEnvironmentStores, AReplacementTakenBackTakesBackTheCorrectionLearnedFromIt) {
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.make(withStore);
    ASSERT_TRUE(env.personalization());
    const std::shared_ptr<PersonalizationStore>& store = env.store().personalizationStore();
    ASSERT_TRUE(store);
    auto learned = [&] {
        return testing::valueOf(testing::runTask(h.scheduler, store->learnedRules(std::nullopt))).size();
    };
    testing::runTask(h.scheduler, env.personalization()->learnVoiceCorrection("kwilot", "Quillotte",
                                                                              Date::fromUnixSeconds(1'704'067'200)));
    ASSERT_EQ(learned(), 1u);
    ASSERT_TRUE(env.coordinator()->onReplacementUndone);
    env.coordinator()->onReplacementUndone("kwilot", "Quillotte");
    ASSERT_TRUE(h.scheduler.runUntil(
        [&] { return h.logged("correction gesture pair taken back: the replacement was undone", "Personalization"); },
        std::chrono::seconds(10)));
    EXPECT_EQ(learned(), 0u);
}

TEST_F(AppEnvironmentStores, ASeedingThatMeetsABusyStoreIsTriedAgainAndHoldsUpNoRead) {
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.make(withStore);
    ASSERT_TRUE(env.store().personalizationStore());
    auto other = SqliteDatabase::open((folder.path() / "Store" / "Synced.sqlite").string());
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->execute("BEGIN IMMEDIATE"));

    env.start();
    h.scheduler.runUntilIdle();
    auto rows =
        testing::valueOf(testing::runTask(h.scheduler, env.store().personalizationStore()->appStyleOverrides()));
    // Not one lock wait per row: the round ends at the first refused save.
    const std::string refused =
        "could not seed a deny list row, code " + std::to_string(caseIndex(ModelError::Kind::saveFailed));
    const std::vector<std::string> logged = h.messages();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), refused), 1);
    EXPECT_THAT(rows, IsEmpty());
    EXPECT_FALSE(h.settings->denyListSeeded.get());
    // The refused save is logged by the model error's kind, as the other store-failure lines are.
    EXPECT_TRUE(
        h.logged("could not seed a deny list row, code " + std::to_string(caseIndex(ModelError::Kind::saveFailed))));

    ASSERT_TRUE(other->execute("ROLLBACK"));
    h.scheduler.advance(seconds(30));
    const std::size_t entries = InsertionDenyList::entries().size();
    EXPECT_TRUE(h.logged("seeded " + std::to_string(entries) + " deny list rows"));
    EXPECT_TRUE(h.settings->denyListSeeded.get());
    rows = testing::valueOf(testing::runTask(h.scheduler, env.store().personalizationStore()->appStyleOverrides()));
    EXPECT_EQ(rows.size(), entries);
}

// The General pane's deny-list switch meets a store another process holds:
// the refused write is logged with the failure's code, and the change stays
// pending until a save goes through.
TEST_F(AppEnvironmentStores, ARefusedDenyListWriteIsLoggedWithItsCode) {
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.started(withStore);
    ASSERT_TRUE(env.store().personalizationStore());
    auto other = SqliteDatabase::open((folder.path() / "Store" / "Synced.sqlite").string());
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->execute("BEGIN IMMEDIATE"));

    env.store().setInsertionDenied(true, "org.example.app");
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(
        h.logged("could not write a deny list row, code " + std::to_string(caseIndex(ModelError::Kind::saveFailed))));

    auto stored = [&] {
        auto rows =
            testing::valueOf(testing::runTask(h.scheduler, env.store().personalizationStore()->appStyleOverrides()));
        return std::any_of(rows.begin(), rows.end(),
                           [](const AppStyleOverrideRecord& row) { return row.bundleIdentifier == "org.example.app"; });
    };
    // Read while the store is held: what it holds, without the change.
    EXPECT_FALSE(stored());
    ASSERT_TRUE(other->execute("ROLLBACK"));
    EXPECT_TRUE(stored());
    env.store().setInsertionDenied(true, "org.example.other");
    h.scheduler.runUntilIdle();
    EXPECT_EQ(*other->queryInteger(
                  "SELECT count(*) FROM \"AppStyleOverride\" WHERE \"bundleIdentifier\" = 'org.example.app'"),
              1);
}

// The General pane's never-type-into switch keeps the kind the row holds,
// puts the row in force and keeps the row itself, off and on again.
TEST_F(AppEnvironmentStores, TheNeverTypeIntoSwitchKeepsTheRowAndItsKind) {
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.started(withStore);
    auto store = env.store().personalizationStore();
    ASSERT_TRUE(store);
    const Uuid row = testing::valueOf(testing::runTask(
        h.scheduler, store->saveAppStyleOverride("org.example.app", AppCategory::email, false, false, Date{1})));
    const auto stored = [&] {
        for (const AppStyleOverrideRecord& r :
             testing::valueOf(testing::runTask(h.scheduler, store->appStyleOverrides())))
            if (r.bundleIdentifier == "org.example.app") return r;
        return AppStyleOverrideRecord{};
    };
    for (const bool denied : {true, false, true}) {
        SCOPED_TRACE(denied ? "on" : "off");
        env.store().setInsertionDenied(denied, "org.example.app");
        h.scheduler.runUntilIdle();
        const AppStyleOverrideRecord now = stored();
        EXPECT_EQ(now.identifier, row);
        EXPECT_EQ(now.toneProfile, AppCategory::email);
        EXPECT_TRUE(now.isEnabled);
        EXPECT_EQ(now.blocksInsertion, denied);
    }
}

// Damage inside a store that opens: the first read that meets it stops the
// writes, the user is told in the tray's lines and the log, the file is set
// aside, every row that reads is carried into a new store, and new
// dictations go there.
TEST_F(AppEnvironmentStores, DamageMetInUseIsToldSetAsideAndTheReadableRowsCarriedOver) {
    constexpr int stored = 3000;
    {
        auto container = testing::openStore(folder.path());
        auto context = testing::contextOf(container);
        for (int i = 0; i < stored; ++i) {
            auto d = std::make_shared<Dictation>(Uuid::random(), Date{double(i)}, "2025-03-05", "UTC");
            d->set(Dictation::insertedText, "note " + std::to_string(i) + " " + std::string(300, 'w'));
            context->insert(d);
        }
        ASSERT_TRUE(context->save());
    }
    const auto file = folder.path() / "Store" / "Synced.sqlite";
    std::string bytes = fileText(file);
    for (std::size_t i = 150 * 4096; i < 190 * 4096; ++i) bytes[i] = static_cast<char>(i * 7919 >> 3);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    // It opens as if whole; the start's own reads (retention, the count) meet
    // the damage.
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.started(withStore);
    ASSERT_TRUE(env.store().problem.get());
    EXPECT_THAT(*env.store().problem.get(), HasSubstr("Quillotte found its data damaged. It set the file aside as "
                                                      "Synced.sqlite.unreadable-"));
    EXPECT_THAT(*env.store().problem.get(), HasSubstr("records that still read into a new one"));
    EXPECT_TRUE(anyMessageContains(h.messages(), "the store is damaged ("));
    EXPECT_TRUE(anyMessageContains(h.messages(), "It set the file aside as Synced.sqlite.unreadable-"));
    auto presentation = std::make_shared<EnvironmentPresentation>(h.environment);
    MenuBarCommands commands(h.environment->settings(), presentation, presentation, {});
    const auto inputs = commands.inputs(std::nullopt);
    EXPECT_EQ(inputs.storeProblem, env.store().problem.get());

    auto count = testing::valueOf(testing::runTask(h.scheduler, env.store().historyStore()->dictationCount()));
    EXPECT_GT(count, stored - 500); // 40 pages hold a few hundred of them
    EXPECT_LT(count, stored);

    // New dictations go into the new store.
    DictationDraft draft;
    draft.identifier = Uuid::random();
    draft.timeZone = TimeZone::utc();
    draft.rawTranscript = draft.cleanedText = draft.insertedText = "call the plumber on monday";
    testing::valueOf(testing::runTask(h.scheduler, env.store().historyStore()->recordDictation(draft)));
    auto found =
        testing::valueOf(testing::runTask(h.scheduler, env.store().historyStore()->filteredRecords("plumber", 5)));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].identifier, draft.identifier);
    std::size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "Store"))
        aside += entry.path().filename().string().starts_with("Synced.sqlite.unreadable-") &&
                 entry.path().extension() != ".sqlite-wal";
    EXPECT_GE(aside, 1u);
}

// A store in `folder` whose day index says one byte wrong: it reads
// without an error, and only the check at start finds it.
void writeStoreWithADamagedIndex(const std::filesystem::path& folder) {
    {
        platform::ScopedLogCapture quiet;
        ManualScheduler scheduler;
        HistoryStore history(testing::openStore(folder), scheduler.makeStrand(), scheduler.wallClock(),
                             [] { return TimeZone::utc(); });
        for (int i = 0; i < 40; ++i)
            testing::valueOf(testing::runTask(
                scheduler,
                history.recordDictation(testing::draftOf("dictation number " + std::to_string(i),
                                                         testing::at("2024-03-09T10:00:00Z").advanced(43200.0 * i)))));
        testing::runTask(scheduler, history.closeContext());
    }
    testing::openStore(folder)->foldLogs();
    const auto file = folder / "Store" / "Synced.sqlite";
    std::int64_t root = 0;
    {
        auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readOnly);
        root = *db->queryInteger("SELECT rootpage FROM sqlite_schema WHERE name = 'HistoryDayRows'");
    }
    std::string bytes = fileText(file);
    const std::size_t at = bytes.find("2024-03-15", (root - 1) * 4096);
    ASSERT_LT(at, std::size_t(root) * 4096);
    bytes[at + 9] ^= 0x02;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// An index entry changed by one byte reads without an error and hides a
// day's dictations from its figures. The check at start finds it, the
// index is made again from the rows in place, the log says so once, and
// the user is told nothing, since nothing was lost or set aside.
TEST_F(AppEnvironmentStores, AnIndexDamagedInPlaceIsFoundAtStartAndMendedWithoutAWordToTheUser) {
    ASSERT_NO_FATAL_FAILURE(writeStoreWithADamagedIndex(folder.path()));

    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.started(withStore);
    EXPECT_EQ(env.store().problem.get(), std::nullopt);
    std::size_t mended = 0;
    for (const std::string& m : h.messages())
        mended += m == "the store is mended: the index HistoryDayRows of Synced made again from its rows";
    EXPECT_EQ(mended, 1u);
    EXPECT_TRUE(anyMessageContains(h.messages("Store"), "the check at start found damage in the store Synced"));
    auto day = testing::valueOf(
        testing::runTask(h.scheduler, env.store().historyStore()->dayStatistics(*DayKey::parse("2024-03-15"))));
    EXPECT_EQ(day.dictationCount, 2);
    EXPECT_FALSE(env.store().modelContainer()->isDamaged());
}

// The store alone, its check of the files on real blocking threads.
struct StoreOnBlockingThreads {
    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    BlockingPool blocking{"store-test"};
    AppSettings settings{SettingsStore(std::make_shared<InMemorySettingsStorage>())};
    std::shared_ptr<AppStore> store;

    explicit StoreOnBlockingThreads(const std::filesystem::path& folder) {
        ManualScheduler* s = &scheduler;
        store = AppStore::make(
            {scheduler.main(), scheduler.pool(), blocking, scheduler.wallClock(), scheduler.continuousClock(),
             [s](std::string) -> SerialExecutor& { return s->makeStrand(); }, folder, settings, nullptr});
    }
};

// The check at start runs on a blocking thread, which a test or the end of
// the program could otherwise end in the middle of a file. The store that
// goes while it runs waits for it, and its task ends without a step more.
TEST_F(AppEnvironmentStores, AStoreThatGoesWhileItsFilesAreCheckedWaitsForTheCheck) {
    ASSERT_NO_FATAL_FAILURE(writeStoreWithADamagedIndex(folder.path()));
    StoreOnBlockingThreads rig(folder.path());
    rig.store->open();
    std::weak_ptr<ModelContainer> container = rig.store->modelContainer();
    // The check meets the damage on its thread and is held there until the
    // store waits for it (or, were it not to wait, until it is gone).
    std::mutex mutex;
    std::condition_variable met;
    bool inside = false;
    std::atomic<bool> storeGone{false};
    rig.store->modelContainer()->setDamageHandler([&](const ModelError&) {
        {
            std::lock_guard lock(mutex);
            inside = true;
        }
        met.notify_all();
        while (AppStore::storesWaitingForFileWorkForTesting() == 0 && !storeGone) std::this_thread::yield();
    });
    rig.scheduler.runUntilIdle(); // hands the check to the blocking pool
    {
        std::unique_lock lock(mutex);
        met.wait(lock, [&] { return inside; });
    }
    EXPECT_EQ(AppStore::fileWorkRunningForTesting(), 1);

    rig.store.reset();
    const std::int64_t runningAfter = AppStore::fileWorkRunningForTesting();
    storeGone = true;
    EXPECT_EQ(runningAfter, 0);
    // What is left of the check's task ends at its next step and lets go of the files.
    EXPECT_TRUE(rig.scheduler.runUntil([&] { return container.expired(); }, std::chrono::seconds(20)));
    EXPECT_EQ(rig.scheduler.pendingJobCount(), 0u);
}

// A check still waiting for its thread when the store goes never starts.
TEST_F(AppEnvironmentStores, ACheckNotStartedWhenTheStoreGoesNeverStarts) {
    ASSERT_NO_FATAL_FAILURE(writeStoreWithADamagedIndex(folder.path()));
    StoreOnBlockingThreads rig(folder.path());
    rig.store->open();
    std::weak_ptr<ModelContainer> container = rig.store->modelContainer();
    std::atomic<int> damages{0};
    rig.store->modelContainer()->setDamageHandler([&](const ModelError&) { ++damages; });
    rig.store.reset();
    EXPECT_TRUE(rig.scheduler.runUntil([&] { return container.expired(); }, std::chrono::seconds(20)));
    EXPECT_EQ(damages, 0);
    EXPECT_FALSE(anyMessageContains(rig.logs->messages("Store"), "the check at start found damage"));
}

TEST_F(AppEnvironmentStores, TheNextStartReadsBackWhatTheLastOneStoredAndSeedsNothingAgain) {
    std::shared_ptr<InMemorySettingsStorage> storage;
    {
        EnvironmentHarness first;
        first.dataFolder = folder.path();
        AppEnvironment& env = first.started(withStore);
        DictationDraft draft;
        draft.identifier = Uuid::random();
        draft.createdAt = Date::fromUnixSeconds(
            std::chrono::duration<double>(first.scheduler.wallClock().now().time_since_epoch()).count());
        draft.timeZone = TimeZone::utc();
        draft.rawTranscript = draft.cleanedText = draft.insertedText = "send the draft to maria before noon";
        draft.sourceDeviceName = "Mac";
        testing::valueOf(testing::runTask(first.scheduler, env.store().historyStore()->recordDictation(draft)));
        storage = first.storage;
    }

    // The same settings (the seeding flag stays set), a new process.
    EnvironmentHarness second;
    second.storage = storage;
    second.dataFolder = folder.path();
    AppEnvironment& again = second.started(withStore);
    EXPECT_TRUE(second.logged("the history holds 1 dictations", "History"));
    EXPECT_FALSE(anyMessageContains(second.messages(), "deny list rows"));
    auto stored = testing::valueOf(testing::runTask(second.scheduler, again.store().historyStore()->recentRecords(5)));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].insertedText, "send the draft to maria before noon");
}

// The pages that show stored figures follow one count: it moves on the main
// executor for a dictation the session writes and for a fix or an erase made
// straight on the store (the History page, the settings' erase).
TEST_F(AppEnvironmentStores, TheHistoryChangesCountMovesForEveryWriteFromAnywhere) {
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.started(withStore);
    h.scheduler.runUntilIdle();
    int told = 0;
    const Subscription watch = env.store().historyChanges.subscribe([&](std::uint64_t) {
        EXPECT_TRUE(h.scheduler.main().isCurrent());
        ++told;
    });
    const std::shared_ptr<HistoryWriting> writer = env.store().makeHistoryWriter();
    ASSERT_TRUE(writer);
    const std::shared_ptr<HistoryStore> store = env.store().historyStore();

    const Uuid id =
        testing::valueOf(testing::runTask(h.scheduler, writer->record(testing::draftOf("the plumber comes at nine"))));
    h.scheduler.runUntilIdle();
    EXPECT_EQ(told, 1);
    (void)testing::valueOf(testing::runTask(h.scheduler, store->recentRecords(10)));
    h.scheduler.runUntilIdle();
    EXPECT_EQ(told, 1) << "a read is no change";
    ASSERT_TRUE(testing::valueOf(testing::runTask(
        h.scheduler, store->applyFinalText(id, "The plumber comes at ten.", testing::at("2024-03-09T12:05:00Z")))));
    h.scheduler.runUntilIdle();
    EXPECT_EQ(told, 2);
    ASSERT_TRUE(testing::runTask(h.scheduler, store->deleteAll()));
    h.scheduler.runUntilIdle();
    EXPECT_EQ(told, 3);
}

TEST_F(AppEnvironmentStores, AnUnreadableStoreFileIsSetAsideTheUserIsToldAndDictationGoesOn) {
    std::filesystem::create_directories(folder.path() / "Store");
    const std::string garbage = "these are somebody's notes, not a database\n";
    {
        std::ofstream out(folder.path() / "Store" / "Synced.sqlite", std::ios::binary);
        out << garbage;
    }
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.started(withStore);
    ASSERT_TRUE(env.store().isOpen());
    ASSERT_TRUE(env.store().problem.get());
    EXPECT_THAT(*env.store().problem.get(), HasSubstr("set the file aside as Synced.sqlite.unreadable-"));
    EXPECT_TRUE(anyMessageContains(h.messages(), "could not read its data"));
    ASSERT_EQ(env.store().modelContainer()->recoveries().size(), 1u);
    // Nothing of the old file is lost.
    EXPECT_EQ(fileText(env.store().modelContainer()->recoveries()[0].movedTo), garbage);
    EXPECT_TRUE(anyMessageContains(h.messages(), "started, build Direct (release)"));

    // The menu carries it as a line of its own.
    auto presentation = std::make_shared<EnvironmentPresentation>(h.environment);
    MenuBarCommands commands(h.environment->settings(), presentation, presentation, {});
    const MenuBarMenu::Inputs inputs = commands.inputs(std::nullopt);
    EXPECT_EQ(inputs.storeProblem, env.store().problem.get());
    bool shown = false;
    for (const MenuBarItem& item : MenuBarMenu::items(inputs))
        shown |= item.title == *env.store().problem.get() && !item.action && !item.isEnabled;
    EXPECT_TRUE(shown);
}

TEST_F(AppEnvironmentStores, AStoreFolderThatCannotBeMadeLeavesTheAppRunningWithoutAStore) {
    // A file where the data folder should be: nothing can be made under it
    // (root may write anywhere, so permissions would not show it).
    const std::filesystem::path blocked = folder.path() / "not-a-folder";
    {
        std::ofstream out(blocked);
        out << "x";
    }
    EnvironmentHarness h;
    h.dataFolder = blocked / "data";
    AppEnvironment& env = h.started(withStore);
    EXPECT_FALSE(env.store().isOpen());
    EXPECT_FALSE(env.store().historyStore());
    EXPECT_FALSE(env.store().personalizationStore());
    ASSERT_TRUE(env.store().problem.get());
    EXPECT_THAT(*env.store().problem.get(), HasSubstr("History and personal data are not being saved"));
    EXPECT_TRUE(anyMessageContains(h.messages(), "could not open the store: "));
    EXPECT_TRUE(anyMessageContains(h.messages(), "started, build Direct (release)"));
    EXPECT_FALSE(h.settings->denyListSeeded.get());
    EXPECT_EQ(fileText(blocked), "x");
}

// A store file that cannot be opened now (here a folder in its place) while
// the store folder can be written: each dictation goes into the journal
// beside the store, the user is told so, and the next start whose store
// opens writes it into the history.
TEST_F(AppEnvironmentStores, AStoreThatDoesNotOpenKeepsEachDictationInTheJournal) {
    const std::filesystem::path inTheWay = folder.path() / "Store" / "Synced.sqlite";
    std::filesystem::create_directories(inTheWay);
    {
        EnvironmentHarness h;
        h.dataFolder = folder.path();
        AppEnvironment& env = h.started(withStore);
        ASSERT_FALSE(env.store().isOpen());
        ASSERT_TRUE(env.store().problem.get());
        EXPECT_THAT(*env.store().problem.get(), HasSubstr("History and personal data are not being saved"));
        EXPECT_THAT(*env.store().problem.get(), HasSubstr("Dictations are kept in "));
        EXPECT_THAT(*env.store().problem.get(), HasSubstr("PendingDictations.jsonl"));
        const std::shared_ptr<HistoryWriting> writer = env.store().makeHistoryWriter();
        ASSERT_TRUE(writer);
        auto recorded = testing::runTask(h.scheduler, writer->record(testing::draftOf("call the bank at four")));
        EXPECT_FALSE(recorded);
        testing::runTask(h.scheduler, writer->rebuildRollups());
    }
    std::filesystem::remove(inTheWay);
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.started(withStore);
    ASSERT_TRUE(env.store().isOpen());
    h.scheduler.runUntilIdle();
    const auto stored = testing::valueOf(testing::runTask(h.scheduler, env.store().historyStore()->recentRecords(10)));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].insertedText, "call the bank at four");
}

// The local store's tail lost at rest, its roll-up with it: the user reads
// that it was set aside and its figures made again, and they are.
TEST_F(AppEnvironmentStores, ARollupLostWithItsFileIsMadeAgainAndNotToldAsLost) {
    {
        EnvironmentHarness h;
        h.dataFolder = folder.path();
        AppEnvironment& env = h.started(withStore);
        const std::shared_ptr<HistoryWriting> writer = env.store().makeHistoryWriter();
        for (const char* text : {"call the bank at four", "buy milk"})
            testing::valueOf(testing::runTask(h.scheduler, writer->record(testing::draftOf(text))));
        testing::runTask(h.scheduler, writer->rebuildRollups());
        EXPECT_EQ(testing::valueOf(testing::runTask(h.scheduler, env.store().historyStore()->dailyRollupCount())), 1);
    }
    const std::filesystem::path local = folder.path() / "Store" / "Local.sqlite";
    std::int64_t root = 0;
    {
        auto db = SqliteDatabase::open(local.string(), SqliteDatabase::Mode::readOnly);
        ASSERT_TRUE(db);
        root = db->queryInteger("SELECT rootpage FROM sqlite_schema WHERE name = 'DailyRollup'").value_or(0);
        ASSERT_GT(root, 1);
    }
    std::filesystem::resize_file(local, static_cast<std::uintmax_t>(root - 1) * 4096);
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.started(withStore);
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(env.store().problem.get());
    EXPECT_THAT(*env.store().problem.get(), HasSubstr("Quillotte found its data damaged. It set the file aside as "
                                                      "Local.sqlite.unreadable-"));
    EXPECT_THAT(*env.store().problem.get(), HasSubstr("made its figures again from the history; nothing was lost."));
    EXPECT_TRUE(anyMessageContains(h.messages(), "made the roll-ups again from the history after the damage: 1 days"));
    const auto rollups = testing::valueOf(testing::runTask(h.scheduler, env.store().historyStore()->dailyRollups()));
    ASSERT_EQ(rollups.size(), 1u);
    EXPECT_EQ(rollups.front().dictationCount, 2);
}

TEST_F(AppEnvironmentStores, TheStoredSpeakerProfileRebuildsTheCleanupEngineAtStart) {
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    AppEnvironment& env = h.make(withStore);
    SpeakerProfileBlock block;
    block.text = "Writes short replies.\n\n  Signs off with Best.  \n";
    block.sentences = {"Writes short replies.", "Signs off with Best."};
    block.estimatedTokens = 10;
    testing::valueOf(testing::runTask(h.scheduler, env.store().personalizationStore()->saveSpeakerProfile(
                                                       block, "Mac", Date::fromUnixSeconds(1'704'067'200))));
    const auto before = env.cleanup().cleanupEngine.get();
    env.start();
    h.scheduler.runUntilIdle();
    EXPECT_THAT(env.cleanup().speakerProfile(), ElementsAre("Writes short replies.", "Signs off with Best."));
    EXPECT_NE(env.cleanup().cleanupEngine.get(), before);
}

// The sync section's inputs exist once the store has opened. Switched on,
// sync is kept off by the missing entitlement, and nobody asks for an
// account the process cannot reach.
TEST_F(AppEnvironmentStores, SyncIsWatchedOnceTheStoreOpensAndNoAccountIsAskedWithoutTheEntitlement) {
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    h.storage->setValue(SettingValue::ofBool(true), "history.syncEnabled");
    AppEnvironment& env = h.started(withStore);
    ASSERT_TRUE(env.sync().syncDecision.get().has_value());
    EXPECT_FALSE(env.sync().syncDecision.get()->isEnabled);
    EXPECT_EQ(env.sync().syncDecision.get()->reason, SyncBlockReason::entitlementMissing);
    ASSERT_NE(env.sync().activity(), nullptr);
    EXPECT_EQ(env.sync().activity()->summary().get(), SyncActivitySummary::idle());
    env.sync().recheckCloudAccount();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(env.sync().cloudAccount.get(), CloudAccountStatus::notChecked);
}

// Building the environment takes the store's decision but starts nothing;
// the mirror is watched, and the account asked for, once it starts.
TEST_F(AppEnvironmentStores, SyncIsDecidedWhenBuiltAndWatchedOnlyOnceStarted) {
    EnvironmentHarness h;
    h.dataFolder = folder.path();
    platform::MirroringEventCenter& center = platform::MirroringEventCenter::standard();
    const std::size_t listeners = center.observerCount();
    AppEnvironment& env = h.make(withStore);
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(env.sync().syncDecision.get().has_value());
    EXPECT_EQ(env.sync().syncDecision.get()->reason, SyncBlockReason::switchedOff);
    EXPECT_EQ(center.observerCount(), listeners) << "nothing listens before the start";
    EXPECT_EQ(env.sync().cloudAccount.get(), CloudAccountStatus::notChecked);

    env.start();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(center.observerCount(), listeners + 1);
    // Switched off, the account is still asked for; this desktop's cloud
    // service has none to give.
    EXPECT_NE(env.sync().cloudAccount.get(), CloudAccountStatus::notChecked);
}

// Without a store the mirror's activity is still watched, from the kept
// last success, but there is no decision and so no account to ask about.
TEST_F(AppEnvironmentStores, WithoutAStoreTheSyncActivityIsStillWatchedAndNoAccountIsAsked) {
    // A file where the data folder should be: the store cannot open.
    const std::filesystem::path blocked = folder.path() / "not-a-folder";
    {
        std::ofstream out(blocked);
        out << "x";
    }
    struct Row {
        const char* name;
        AppEnvironment::Options options;
    };
    const Row rows[] = {
        {"storeDidNotOpen", withStore},
        {"storeNotOpened", {false, true}},
    };
    platform::MirroringEventCenter& center = platform::MirroringEventCenter::standard();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EnvironmentHarness h;
        h.dataFolder = blocked / "data";
        h.storage->setValue(SettingValue::ofDouble(1.5), "history.lastSyncedAt");
        const std::size_t listeners = center.observerCount();
        AppEnvironment& env = h.make(row.options);
        EXPECT_FALSE(env.store().isOpen());
        EXPECT_FALSE(env.sync().syncDecision.get().has_value());
        ASSERT_NE(env.sync().activity(), nullptr);
        EXPECT_EQ(env.sync().activity()->summary().get().lastSuccess, Date::fromUnixSeconds(1.5));
        EXPECT_EQ(center.observerCount(), listeners) << "nothing listens before the start";

        env.start();
        h.scheduler.runUntilIdle();
        EXPECT_EQ(center.observerCount(), listeners + 1);
        env.sync().recheckCloudAccount();
        h.scheduler.runUntilIdle();
        EXPECT_EQ(env.sync().cloudAccount.get(), CloudAccountStatus::notChecked);
    }
}

TEST(AppEnvironmentSpeakerProfile, LinesAreSplitAtLineFeedsAndTrimmed) {
    // clang-format off
    struct Row { const char* name; std::string text; std::vector<std::string> lines; };
    const Row rows[] = {
        {"empty",            "",                                  {}},
        {"twoWithBlanks",    "first\n\n  second  \n",             {"first", "second"}},
        {"tabsTrimmed",      "\tone\t\ntwo",                      {"one", "two"}},
        {"spacesOnlyKept",   "a\n   \nb",                         {"a", "", "b"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CleanupEngineControl::speakerProfileLines(row.text), row.lines);
    }
}

TEST(AppEnvironmentWithoutStore, NothingIsSeededMigratedOrRetained) {
    EnvironmentHarness h;
    AppEnvironment& env = h.started();
    EXPECT_FALSE(env.store().isOpen());
    EXPECT_EQ(env.store().problem.get(), std::nullopt);
    EXPECT_FALSE(h.settings->denyListSeeded.get());
    EXPECT_FALSE(h.defaults->value("migration.deviceKind.v1"));
    EXPECT_THAT(h.messages("History"), IsEmpty());
    env.store().setInsertionDenied(true, "org.example.app");
    h.scheduler.runUntilIdle();
}

// A settings file that does not parse is moved aside by whoever reads it
// first; the next start tells the user once, in the tray's lines and the log.
TEST(AppEnvironmentSettingsFile, ASettingsFileMovedAsideIsToldOnce) {
    testing::TemporaryFolder folder;
    const auto file = folder.path() / "defaults.json";
    std::ofstream(file) << R"({"version": 1, "values": {"dictation.engine.speech": {"str)";
    (void)platform::JsonFileUserDefaults::takeFilesMovedAside(); // what earlier tests left
    auto defaults = platform::JsonFileUserDefaults::open(file);
    EXPECT_FALSE(defaults->value("dictation.engine.speech"));

    constexpr AppEnvironment::Options noStoreNoTrigger{false, false};
    EnvironmentHarness h;
    AppEnvironment& env = h.started(noStoreNoTrigger);
    ASSERT_TRUE(env.settingsNotice.get());
    EXPECT_THAT(*env.settingsNotice.get(), HasSubstr("could not read its settings, so they are back at their "
                                                     "defaults. The old file is " +
                                                     (folder.path() / "defaults.json.corrupt-").string()));
    EXPECT_TRUE(anyMessageContains(h.messages(), "The old file is "));
    auto presentation = std::make_shared<EnvironmentPresentation>(h.environment);
    MenuBarCommands commands(h.environment->settings(), presentation, presentation, {});
    bool shown = false;
    for (const MenuBarItem& item : MenuBarMenu::items(commands.inputs(std::nullopt)))
        shown |= item.title == *env.settingsNotice.get() && !item.action;
    EXPECT_TRUE(shown);

    EnvironmentHarness next;
    EXPECT_EQ(next.started(noStoreNoTrigger).settingsNotice.get(), std::nullopt);
}

} // namespace
} // namespace quillotte
