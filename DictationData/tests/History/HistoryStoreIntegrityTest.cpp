#include "DictationData/History/HistorySql.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/StoreIntegrity.h"
#include "DictationData/Model/StoreRepair.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/HistoryFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace quillotte {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr int storedDictations = 40;
constexpr std::size_t pageSize = 4096;

// Two dictations a day from 9 March 2024 (Europe/Berlin), the roll-ups
// rebuilt, the store closed as a run leaves it.
class HistoryStoreIntegrity : public testing::HistoryTest {
protected:
    testing::TemporaryFolder folder;
    std::filesystem::path synced() const { return folder.path() / "Store" / "Synced.sqlite"; }
    std::filesystem::path local() const { return folder.path() / "Store" / "Local.sqlite"; }

    void fill() {
        auto history = makeStore(testing::openStore(folder.path()));
        for (int i = 0; i < storedDictations; ++i)
            testing::valueOf(run(history->recordDictation(testing::draftOf(
                "dictation number " + std::to_string(i), testing::at("2024-03-09T10:00:00Z").advanced(43200.0 * i)))));
        testing::valueOf(run(history->rebuildDailyRollups("Mac", testing::at("2024-04-01T12:00:00Z"))));
        run(history->closeContext());
        auto container = testing::openStore(folder.path());
        container->foldLogs();
    }

    static std::int64_t rootOf(const std::filesystem::path& file, const std::string& name) {
        auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readOnly);
        auto statement = db->prepare("SELECT rootpage FROM sqlite_schema WHERE name = ?");
        statement->bind(0, name);
        EXPECT_TRUE(statement->step().value_or(false)) << name;
        return statement->columnInteger(0);
    }

    // Changes a page of `object` (small enough to be one page) in place.
    static void spoilPage(const std::filesystem::path& file, const std::string& object,
                          const std::function<void(std::string&)>& spoil) {
        const std::int64_t root = rootOf(file, object);
        std::string bytes = testing::readFile(file);
        std::string page = bytes.substr((root - 1) * pageSize, pageSize);
        spoil(page);
        bytes.replace((root - 1) * pageSize, pageSize, page);
        testing::writeFile(file, bytes);
    }

    // What the application does once damage is reported.
    StoreRepair::Outcome repair(const std::shared_ptr<ModelContainer>& container, HistoryStore& history) {
        container->beginRepair();
        run(history.closeContext());
        StoreRepair::Outcome outcome = StoreRepair::repairDamaged(*container, HistorySql::derivedTables());
        container->finishRepair(outcome.mended());
        return outcome;
    }

    static bool wholeCheckFindsNothing(const std::filesystem::path& file) {
        auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readOnly);
        auto finding = StoreIntegrity::checkWhole(*db);
        return finding && !finding->found();
    }

    std::int64_t dictationsOn(HistoryStore& history, const std::string& day) {
        const auto parsed = DayKey::parse(day);
        EXPECT_TRUE(parsed.has_value()) << day;
        return testing::valueOf(run(history.dayStatistics(*parsed))).dictationCount;
    }
};

// clang-format off
struct IndexDamage {
    const char* name;
    bool inLocal;
    const char* index;
    std::function<void(std::string& page)> spoil;
};

// One changed byte in an index entry: the page reads, its entry no longer
// matches its row. A digit of a day made another day (a later one among
// the day's entries hides them from the day's lookup), and a dash made a
// byte that is no UTF-8 ("2024-03\ufffd15" when read).
const IndexDamage indexDamages[] = {
    {"dayRowsIndexDigit",  false, "HistoryDayRows",     [](std::string& p) { p[p.find("2024-03-15") + 9] ^= 0x02; }},
    {"statsIndexDash",     false, "HistoryStats",       [](std::string& p) { p[p.find("2024-03-15") + 7] ^= 0x80; }},
    {"daySumsIndexDigit",  false, "HistoryDaySums",     [](std::string& p) { p[p.find("2024-03-15") + 9] ^= 0x04; }},
    {"rollupIndexDigit",   true,  "DailyRollup_dayKey", [](std::string& p) { p[p.find("2024-03-15") + 9] ^= 0x04; }},
};
// clang-format on

class HistoryStoreIndexDamage : public HistoryStoreIntegrity, public ::testing::WithParamInterface<IndexDamage> {};

TEST_P(HistoryStoreIndexDamage, IsFoundAtStartAndMadeAgainInPlaceOnce) {
    const IndexDamage& damage = GetParam();
    fill();
    spoilPage(damage.inLocal ? local() : synced(), damage.index, damage.spoil);
    ASSERT_FALSE(wholeCheckFindsNothing(damage.inLocal ? local() : synced()));

    auto container = testing::openStore(folder.path());
    ASSERT_TRUE(container->recoveries().empty());
    int reports = 0;
    container->setDamageHandler([&](const ModelError&) { ++reports; });
    auto history = makeStore(container);
    if (std::string(damage.index) == "HistoryDayRows") {
        // What Home's "Today" read before: the day's dictations not all found.
        EXPECT_LT(dictationsOn(*history, "2024-03-15"), 2);
    }

    EXPECT_TRUE(StoreIntegrity::checkAtStart(*container, HistorySql::largeTables()));
    EXPECT_EQ(reports, 1);
    const StoreRepair::Outcome outcome = repair(container, *history);
    ASSERT_TRUE(outcome.mended());
    // Nothing was set aside, so there is nothing to tell the user.
    EXPECT_THAT(outcome.recoveries, IsEmpty());
    EXPECT_THAT(outcome.mendedInPlace, Contains(HasSubstr(std::string("the index ") + damage.index)));

    EXPECT_TRUE(wholeCheckFindsNothing(synced()));
    EXPECT_TRUE(wholeCheckFindsNothing(local()));
    EXPECT_EQ(dictationsOn(*history, "2024-03-15"), 2);
    EXPECT_EQ(dictationsOn(*history, "2024-03-11"), 2);
    for (const DailyRollupRecord& rollup : testing::valueOf(run(history->dailyRollups())))
        EXPECT_EQ(rollup.dictationCount, 2) << rollup.dayKey;
    testing::valueOf(run(history->recordDictation(testing::draftOf("after the mend"))));
    EXPECT_EQ(testing::valueOf(run(history->dictationCount())), storedDictations + 1);
    EXPECT_FALSE(StoreIntegrity::checkAtStart(*container, HistorySql::largeTables()));
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(History, HistoryStoreIndexDamage, ::testing::ValuesIn(indexDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The check at start reads only part of a large table: the newest rows.
TEST_F(HistoryStoreIntegrity, TheCheckAtStartLooksAtTheNewestRowsOfALargeTable) {
    fill();
    spoilPage(synced(), "HistoryDayRows", [](std::string& p) { p[p.find("2024-03-09") + 9] ^= 0x04; });
    auto db = SqliteDatabase::open(synced().string(), SqliteDatabase::Mode::readOnly);
    auto newest = StoreIntegrity::checkBounded(*db, HistorySql::largeTables(), 10);
    ASSERT_TRUE(newest.has_value());
    EXPECT_FALSE(newest->found());
    auto all = StoreIntegrity::checkBounded(*db, HistorySql::largeTables(), storedDictations);
    ASSERT_TRUE(all.has_value());
    EXPECT_THAT(all->indexes, Contains(std::string("HistoryDayRows")));
}

// A page of the short pieces' counts that does not read: the word index
// can no longer be brought up to date, nor the roll-ups rebuilt. The first
// write that meets it reports the damage once; the word index is made again
// from the dictations, nothing is set aside, and the index, the roll-ups
// and the search follow every dictation again.
TEST_F(HistoryStoreIntegrity, ADamagedPageOfTheWordIndexIsReportedAndMended) {
    fill();
    spoilPage(synced(), "HistorySearchPieces", [](std::string& p) {
        for (std::size_t i = 8; i < 200; ++i) p[i] = static_cast<char>(0xa5 ^ i);
    });
    auto container = testing::openStore(folder.path());
    int reports = 0;
    container->setDamageHandler([&](const ModelError&) { ++reports; });
    auto history = makeStore(container);
    testing::valueOf(run(history->recordDictation(testing::draftOf("met the damage"))));
    EXPECT_FALSE(run(history->rebuildDailyRollups("Mac", testing::at("2024-04-01T12:00:00Z"))).has_value());
    EXPECT_EQ(reports, 1);

    const StoreRepair::Outcome outcome = repair(container, *history);
    ASSERT_TRUE(outcome.mended());
    EXPECT_THAT(outcome.recoveries, IsEmpty());
    EXPECT_THAT(outcome.mendedInPlace,
                Contains(HasSubstr("the damaged table HistorySearchPieces of Synced taken out")));
    EXPECT_TRUE(wholeCheckFindsNothing(synced()));
    EXPECT_EQ(testing::valueOf(run(history->dictationCount())), storedDictations + 1);
    testing::valueOf(run(history->recordDictation(testing::draftOf("after the repair"))));
    EXPECT_EQ(testing::valueOf(run(history->rebuildDailyRollups("Mac", testing::at("2024-04-01T12:00:00Z")))),
              storedDictations / 2);
    std::int64_t counted = 0;
    for (const DailyRollupRecord& rollup : testing::valueOf(run(history->dailyRollups())))
        counted += rollup.dictationCount;
    EXPECT_EQ(counted, storedDictations + 2);
    EXPECT_EQ(testing::valueOf(run(history->filteredRecords("after the repair", 10))).size(), 1u);
    EXPECT_EQ(testing::valueOf(run(history->filteredRecords("number", 100))).size(), std::size_t{storedDictations});
    EXPECT_EQ(reports, 1);
}

// Damage inside what the word index's own tables hold: SQLite's check of
// the file finds nothing, and the index meets it once it merges what it
// holds. The index is dropped and made again from the rows, and nothing is
// set aside.
TEST_F(HistoryStoreIntegrity, DamageTheCheckCannotSeeInTheWordIndexIsMendedByMakingItAgain) {
    fill();
    {
        auto db = SqliteDatabase::open(synced().string());
        ASSERT_TRUE(db->execute("UPDATE \"HistorySearch_data\" SET \"block\" = "
                                "CAST(printf('%.*c', length(\"block\"), 'z') AS BLOB) WHERE \"id\" > 10"));
    }
    ASSERT_TRUE(wholeCheckFindsNothing(synced()));
    auto container = testing::openStore(folder.path());
    int reports = 0;
    container->setDamageHandler([&](const ModelError&) { ++reports; });
    auto history = makeStore(container);
    int recorded = 0;
    while (reports == 0 && recorded < 32)
        testing::valueOf(run(history->recordDictation(testing::draftOf("more " + std::to_string(recorded++)))));
    ASSERT_EQ(reports, 1) << "the index never read what it holds";

    const StoreRepair::Outcome outcome = repair(container, *history);
    ASSERT_TRUE(outcome.mended());
    EXPECT_THAT(outcome.recoveries, IsEmpty());
    EXPECT_THAT(outcome.mendedInPlace, Contains(HasSubstr("the table HistorySearch of Synced dropped")));
    EXPECT_EQ(testing::valueOf(run(history->dictationCount())), storedDictations + recorded);
    // "number 1" and "number 10" to "number 19".
    EXPECT_EQ(testing::valueOf(run(history->filteredRecords("number 1", 100))).size(), 11u);
    testing::valueOf(run(history->recordDictation(testing::draftOf("after the mend"))));
    EXPECT_EQ(testing::valueOf(run(history->filteredRecords("after the mend", 10))).size(), 1u);
    EXPECT_EQ(reports, 1);
}

void swapPages(const std::filesystem::path& file, std::int64_t a, std::int64_t b) {
    std::string bytes = testing::readFile(file);
    for (std::size_t i = 0; i < pageSize; ++i) std::swap(bytes[(a - 1) * pageSize + i], bytes[(b - 1) * pageSize + i]);
    testing::writeFile(file, bytes);
}

// The word index's root page and its first leaf swapped: the pages the
// root led to are used by no tree, which no read of the index meets. The
// mend once damage is reported leaves the file whole (here by carrying
// every row into a new store), and search finds every dictation.
TEST_F(HistoryStoreIntegrity, AMendOfTheWordIndexLeavesTheFileWhole) {
    {
        // Texts of many trigrams, so that the index takes more than a page.
        auto history = makeStore(testing::openStore(folder.path()));
        for (int i = 0; i < storedDictations; ++i) {
            std::string text = "dictation number " + std::to_string(i);
            for (int k = 0; k < 40; ++k) text += " " + std::to_string((i * 7919 + k * 104729) % 1000003);
            testing::valueOf(run(history->recordDictation(
                testing::draftOf(text, testing::at("2024-03-09T10:00:00Z").advanced(43200.0 * i)))));
        }
        run(history->closeContext());
        testing::openStore(folder.path())->foldLogs();
    }
    const std::int64_t root = rootOf(synced(), "HistorySearch_data");
    std::int64_t leaf = 0;
    {
        const std::string bytes = testing::readFile(synced());
        ASSERT_EQ(bytes[(root - 1) * pageSize], '\x05');
        const std::size_t cell = (root - 1) * pageSize + ((std::uint8_t(bytes[(root - 1) * pageSize + 12]) << 8) |
                                                          std::uint8_t(bytes[(root - 1) * pageSize + 13]));
        for (int i = 0; i < 4; ++i) leaf = (leaf << 8) | std::uint8_t(bytes[cell + i]);
    }
    swapPages(synced(), root, leaf);
    ASSERT_FALSE(wholeCheckFindsNothing(synced()));

    auto container = testing::openStore(folder.path());
    auto history = makeStore(container);
    const StoreRepair::Outcome outcome = repair(container, *history);
    ASSERT_TRUE(outcome.mended());
    EXPECT_TRUE(wholeCheckFindsNothing(synced()));
    EXPECT_EQ(testing::valueOf(run(history->dictationCount())), storedDictations);
    EXPECT_EQ(testing::valueOf(run(history->filteredRecords("number", 100))).size(), std::size_t{storedDictations});
    testing::valueOf(run(history->recordDictation(testing::draftOf("after the mend"))));
    EXPECT_EQ(testing::valueOf(run(history->filteredRecords("after the mend", 10))).size(), 1u);
}

// The same swap in a store whose word index has the layout of an earlier
// build: opening the history makes the index anew, and dropping the
// damaged tree would leave the pages it no longer leads to behind, used by
// no tree, in a file nothing then finds damaged. The damage is reported
// instead, before anything is dropped, and its mend leaves the file whole.
TEST_F(HistoryStoreIntegrity, MakingTheWordIndexAnewOverADamagedTreeReportsTheDamage) {
    {
        auto history = makeStore(testing::openStore(folder.path()));
        for (int i = 0; i < storedDictations; ++i) {
            std::string text = "dictation number " + std::to_string(i);
            for (int k = 0; k < 40; ++k) text += " " + std::to_string((i * 7919 + k * 104729) % 1000003);
            testing::valueOf(run(history->recordDictation(
                testing::draftOf(text, testing::at("2024-03-09T10:00:00Z").advanced(43200.0 * i)))));
        }
        run(history->closeContext());
        testing::openStore(folder.path())->foldLogs();
    }
    {
        auto db = SqliteDatabase::open(synced().string());
        ASSERT_TRUE(db && db->execute("UPDATE \"HistorySearchLayout\" SET \"version\" = 1"));
    }
    const std::int64_t root = rootOf(synced(), "HistorySearch_data");
    std::int64_t leaf = 0;
    {
        const std::string bytes = testing::readFile(synced());
        ASSERT_EQ(bytes[(root - 1) * pageSize], '\x05');
        const std::size_t cell = (root - 1) * pageSize + ((std::uint8_t(bytes[(root - 1) * pageSize + 12]) << 8) |
                                                          std::uint8_t(bytes[(root - 1) * pageSize + 13]));
        for (int i = 0; i < 4; ++i) leaf = (leaf << 8) | std::uint8_t(bytes[cell + i]);
    }
    swapPages(synced(), root, leaf);
    const std::string damaged = testing::readFile(synced());

    auto container = testing::openStore(folder.path());
    int reports = 0;
    container->setDamageHandler([&](const ModelError&) { ++reports; });
    auto history = makeStore(container);
    (void)run(history->filteredRecords("number", 100));
    EXPECT_GE(reports, 1);
    EXPECT_TRUE(testing::readFile(synced()) == damaged) << "the set-up wrote over the damage";

    const StoreRepair::Outcome outcome = repair(container, *history);
    ASSERT_TRUE(outcome.mended());
    EXPECT_TRUE(wholeCheckFindsNothing(synced()));
    EXPECT_EQ(testing::valueOf(run(history->dictationCount())), storedDictations);
    EXPECT_EQ(testing::valueOf(run(history->filteredRecords("number", 100))).size(), std::size_t{storedDictations});
}

// The same swap, and every dictation deleted: the word index would be
// emptied over the damaged tree. The damage is reported instead, and its
// mend leaves the file whole.
TEST_F(HistoryStoreIntegrity, EmptyingTheWordIndexOverADamagedTreeReportsTheDamage) {
    {
        auto history = makeStore(testing::openStore(folder.path()));
        for (int i = 0; i < storedDictations; ++i) {
            std::string text = "dictation number " + std::to_string(i);
            for (int k = 0; k < 40; ++k) text += " " + std::to_string((i * 7919 + k * 104729) % 1000003);
            testing::valueOf(run(history->recordDictation(
                testing::draftOf(text, testing::at("2024-03-09T10:00:00Z").advanced(43200.0 * i)))));
        }
        run(history->closeContext());
        testing::openStore(folder.path())->foldLogs();
    }
    const std::int64_t root = rootOf(synced(), "HistorySearch_data");
    std::int64_t leaf = 0;
    {
        const std::string bytes = testing::readFile(synced());
        ASSERT_EQ(bytes[(root - 1) * pageSize], '\x05');
        const std::size_t cell = (root - 1) * pageSize + ((std::uint8_t(bytes[(root - 1) * pageSize + 12]) << 8) |
                                                          std::uint8_t(bytes[(root - 1) * pageSize + 13]));
        for (int i = 0; i < 4; ++i) leaf = (leaf << 8) | std::uint8_t(bytes[cell + i]);
    }
    swapPages(synced(), root, leaf);

    auto container = testing::openStore(folder.path());
    int reports = 0;
    container->setDamageHandler([&](const ModelError&) { ++reports; });
    auto history = makeStore(container);
    testing::valueOf(run(history->deleteAll()));
    (void)run(history->filteredRecords("number", 100));
    EXPECT_GE(reports, 1);

    const StoreRepair::Outcome outcome = repair(container, *history);
    ASSERT_TRUE(outcome.mended());
    EXPECT_TRUE(wholeCheckFindsNothing(synced()));
    EXPECT_EQ(testing::valueOf(run(history->dictationCount())), 0);
    testing::valueOf(run(history->recordDictation(testing::draftOf("after the mend"))));
    EXPECT_EQ(testing::valueOf(run(history->filteredRecords("after the mend", 10))).size(), 1u);
}

// The roll-ups' day index and the metadata's key index swapped in a local
// store of one roll-up: the file is set aside at open; the keys the damaged
// index lists that the roll-ups never held are no lost rows.
TEST_F(HistoryStoreIntegrity, KeysADamagedIndexListsThatItsTableNeverHeldAreNoLoss) {
    {
        auto history = makeStore(testing::openStore(folder.path()));
        testing::valueOf(run(history->recordDictation(testing::draftOf("one dictation"))));
        testing::valueOf(run(history->rebuildDailyRollups("Mac", testing::at("2024-04-01T12:00:00Z"))));
        EXPECT_EQ(testing::valueOf(run(history->dailyRollupCount())), 1);
        run(history->closeContext());
        testing::openStore(folder.path())->foldLogs();
    }
    swapPages(local(), rootOf(local(), "DailyRollup_dayKey"), rootOf(local(), "sqlite_autoindex__StoreMetadata_1"));
    auto container = testing::openStore(folder.path());
    std::string told;
    for (const StoreRecovery& recovery : container->recoveries())
        if (recovery.configurationName == "Local") told = recovery.message();
    EXPECT_THAT(told, HasSubstr("carried its 1 record into a new one."));
    EXPECT_EQ(testing::valueOf(run(makeStore(container)->dailyRollupCount())), 1);
}

} // namespace
} // namespace quillotte
