#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Model/StoreRepair.h"
#include "DictationData/Model/StoreSalvage.h"
#include "DictationData/Model/WriteAheadLog.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/HistoryFixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace quillotte {
namespace {

using ::testing::HasSubstr;

// The history store as the application leaves it: 40 dictations recorded
// through the history store (with its word index beside them), the first 20
// folded into the main file, the last 20 only in its write-ahead log, as a
// run that ends without closing leaves them.
constexpr int storedDictations = 40;
constexpr std::size_t pageSize = 4096;

std::uint64_t varint(const std::string& bytes, std::size_t& at) {
    std::uint64_t value = 0;
    for (int i = 0; i < 9; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        if (i == 8) return (value << 8) | byte;
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) break;
    }
    return value;
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The leaf pages of a table's b-tree, left to right, as the file holds them.
std::vector<std::uint32_t> leavesOf(const std::string& file, std::uint32_t page) {
    const std::size_t base = (page - 1) * pageSize, header = base + (page == 1 ? 100 : 0);
    if (file[header] == 0x0d) return {page};
    std::vector<std::uint32_t> leaves;
    const std::uint32_t cells = bigEndian(file, header + 3, 2);
    for (std::uint32_t c = 0; c < cells; ++c) {
        const std::uint32_t cell = bigEndian(file, header + 12 + 2 * c, 2);
        for (std::uint32_t leaf : leavesOf(file, bigEndian(file, base + cell, 4))) leaves.push_back(leaf);
    }
    for (std::uint32_t leaf : leavesOf(file, bigEndian(file, header + 8, 4))) leaves.push_back(leaf);
    return leaves;
}

void swapPages(std::string& bytes, std::uint32_t a, std::uint32_t b) {
    for (std::size_t i = 0; i < pageSize; ++i) std::swap(bytes[(a - 1) * pageSize + i], bytes[(b - 1) * pageSize + i]);
}

struct Fixture {
    std::filesystem::path store; // Synced.sqlite
    std::uint32_t dictationRoot = 0;
    std::map<std::string, std::uint32_t> roots; // of every table and index
    std::uint32_t rootOf(const std::string& name) const { return roots.at(name); }
    std::vector<std::uint32_t> dictationLeaves;
    std::vector<std::int64_t> rowsOnLeaf;
    std::int64_t pages = 0;
    std::uint32_t createdAtIndex = 0;            // the root page of the dictations' index by date
    std::vector<std::uint32_t> dictationIndexes; // the root pages of all their indexes
    std::vector<std::uint32_t> schemaLeaves;     // the leaf pages of the schema's tree (rooted at page 1)

    // The dictations on leaves within the first `kept` pages.
    std::int64_t rowsWithin(std::int64_t kept) const {
        std::int64_t rows = 0;
        for (std::size_t i = 0; i < dictationLeaves.size(); ++i)
            if (dictationLeaves[i] <= kept) rows += rowsOnLeaf[i];
        return rows;
    }
};

using Spoil = std::function<void(const Fixture&)>;

void changeFile(const std::filesystem::path& path, const std::function<void(std::string&)>& change) {
    std::string bytes = testing::readFile(path);
    change(bytes);
    testing::writeFile(path, bytes);
}

void noise(std::string& bytes, std::size_t from, std::size_t count) {
    std::mt19937 random(56);
    for (std::size_t i = from; i < from + count && i < bytes.size(); ++i) bytes[i] = static_cast<char>(random());
}

// The first row of a leaf of the dictations: its last column (the schema
// version, NOT NULL) marked as holding nothing, so it reads as null.
void nullLastColumn(std::string& bytes, std::uint32_t leaf) {
    const std::size_t base = (leaf - 1) * pageSize;
    std::size_t at = base + bigEndian(bytes, base + 8, 2);
    varint(bytes, at); // payload size
    varint(bytes, at); // key
    const std::size_t record = at;
    const std::uint64_t headerSize = varint(bytes, at);
    std::size_t last = at;
    while (at < record + headerSize) {
        last = at;
        varint(bytes, at);
    }
    bytes[last] = 0;
}

// clang-format off
struct Damage {
    const char* name;
    bool inLog;                                       // the last 20 dictations only in the log
    Spoil spoil;
    std::function<std::int64_t(const Fixture&)> rows; // dictations that still read, all carried
    std::function<std::string(const Fixture&)> told;  // in what the user is told
};

std::int64_t all(const Fixture&) { return storedDictations; }
std::string allCarried(const Fixture&) { return "carried all 40 records"; }

const Damage damages[] = {
    {"header",        false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) { noise(b, 16, 84); }); },
                      all, allCarried},
    {"firstPage",     false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) { noise(b, 0, pageSize); }); },
                      all, allCarried},
    {"cutShort",      false, [](const Fixture& f) { std::filesystem::resize_file(f.store, f.pages * 2 / 3 * pageSize); },
                      [](const Fixture& f) { return f.rowsWithin(f.pages * 2 / 3); },
                      [](const Fixture& f) { return fmt::format("carried the {} records that still read", f.rowsWithin(f.pages * 2 / 3)); }},
    {"leafCellCount", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          const std::size_t at = (f.dictationLeaves[1] - 1) * pageSize + 3;
                          b[at] = b[at + 1] = '\xff'; }); },
                      [](const Fixture& f) { return storedDictations - f.rowsOnLeaf[1]; },
                      [](const Fixture& f) { return fmt::format("carried the {} records that still read into a new one; {} could not be read",
                                                                storedDictations - f.rowsOnLeaf[1], f.rowsOnLeaf[1]); }},
    // A count that still fits the page: the cells past the real ones are
    // read from wherever their pointers (the page's own bytes) say.
    {"leafCellCountInPage", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          const std::size_t at = (f.dictationLeaves[1] - 1) * pageSize + 3;
                          b[at] = '\x01'; b[at + 1] = '\x15'; }); },
                      all, allCarried},
    // A count two cells short of the leaf's: the table reads through
    // without a fault, every index still lists the rows past the count,
    // and those are lost and counted (not taken for a damaged index's).
    {"leafCellCountLess", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          const std::size_t at = (f.dictationLeaves[1] - 1) * pageSize + 3;
                          ASSERT_GE(f.rowsOnLeaf[1], 3);
                          b[at] = 0; b[at + 1] = static_cast<char>(f.rowsOnLeaf[1] - 2); }); },
                      [](const Fixture&) { return storedDictations - 2; },
                      [](const Fixture&) { return "carried the 38 records that still read into a new one; 2 could not be read"; }},
    {"rowColumn",     false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          nullLastColumn(b, f.dictationLeaves[2]);
                          const std::size_t at = (f.dictationLeaves[1] - 1) * pageSize + 3;
                          b[at] = b[at + 1] = '\xff'; }); },
                      [](const Fixture& f) { return storedDictations - f.rowsOnLeaf[1]; },
                      [](const Fixture& f) { return fmt::format("carried the {} records that still read into a new one; {} could not be read",
                                                                storedDictations - f.rowsOnLeaf[1], f.rowsOnLeaf[1]); }},
    {"schemaText",    false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) {
                          b[b.find("CREATE TABLE \"Dictation\"") + 14] ^= 0x01; }); },
                      all, allCarried},
    // One letter of a column's name in the table's stored statement: the
    // rows are read by the columns this build knows in their places.
    {"schemaColumnName", false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) {
                          b[b.find("wasRawFallback") + 3] = 'C'; }); },
                      all, allCarried},
    // A flipped byte in a table's statement that still parses: "_pk" no
    // longer the rows' key ("PRIMA\xd2Y KEY"), a column's type another word.
    {"schemaKeyWord",  false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) {
                          b[b.find("PRIMARY KEY", b.find("CREATE TABLE \"Dictation\"")) + 5] ^= static_cast<char>(0x80); }); },
                      all, allCarried},
    {"speakerProfileKeyWord", false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) {
                          b[b.find("PRIMARY KEY", b.find("CREATE TABLE \"SpeakerProfile\"")) + 5] ^= static_cast<char>(0x80); }); },
                      all, allCarried},
    {"schemaColumnType", false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) {
                          b[b.find("REAL", b.find("CREATE TABLE \"Dictation\"")) + 3] = 'M'; }); },
                      all, allCarried},
    // Beside it, a version field a few versions on is damage too, not a newer build's store.
    {"schemaColumnNameAndVersion", false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) {
                          b[b.find("wasRawFallback") + 3] = 'C';
                          b[63] = 3; }); },
                      all, allCarried},
    // The first row of a leaf says its payload is 128 bytes shorter than it is: that row is lost, and counted.
    {"rowPayloadSize", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          const std::size_t base = (f.dictationLeaves[1] - 1) * pageSize;
                          b[base + bigEndian(b, base + 8, 2)] ^= 0x01; }); },
                      [](const Fixture&) { return storedDictations - 1; },
                      [](const Fixture&) { return "carried the 39 records that still read into a new one; 1 could not be read"; }},
    // A leaf's second cell pointer points at its third cell: the second row
    // is no longer found under its key, which both indexes still list.
    {"leafCellPointer", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          const std::size_t at = (f.dictationLeaves[1] - 1) * pageSize + 8 + 2;
                          b[at] = b[at + 2]; b[at + 1] = b[at + 3]; }); },
                      [](const Fixture&) { return storedDictations - 1; },
                      [](const Fixture&) { return "carried the 39 records that still read into a new one; 1 could not be read"; }},
    // The same, with the index by date cut to its first five entries: it
    // still reads to its end, and the other indexes list the lost row.
    {"leafCellPointerAndAShortIndex", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          const std::size_t at = (f.dictationLeaves[1] - 1) * pageSize + 8 + 2;
                          b[at] = b[at + 2]; b[at + 1] = b[at + 3];
                          const std::size_t index = (f.createdAtIndex - 1) * pageSize;
                          ASSERT_EQ(b[index], '\x0a'); // one leaf holds the whole index
                          b[index + 3] = 0; b[index + 4] = 5; }); },
                      [](const Fixture&) { return storedDictations - 1; },
                      [](const Fixture&) { return "carried the 39 records that still read into a new one; 1 could not be read"; }},
    // Every index cut so: nothing in the file says how many rows there were.
    {"leafCellPointerAndShortIndexes", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          const std::size_t at = (f.dictationLeaves[1] - 1) * pageSize + 8 + 2;
                          b[at] = b[at + 2]; b[at + 1] = b[at + 3];
                          for (std::uint32_t root : f.dictationIndexes) {
                              const std::size_t index = (root - 1) * pageSize;
                              ASSERT_EQ(b[index], '\x0a');
                              b[index + 3] = 0; b[index + 4] = 5;
                          } }); },
                      [](const Fixture&) { return storedDictations - 1; },
                      [](const Fixture&) { return "carried the 39 records that still read into a new one; the rest could not be read"; }},
    // The dictations' interior root zeroed: every leaf is whole, and a scan
    // of the file's pages finds every row under its own key.
    {"interiorRootZeroed", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          ASSERT_EQ(b[(f.dictationRoot - 1) * pageSize], '\x05');
                          std::fill_n(b.begin() + (f.dictationRoot - 1) * pageSize, pageSize, '\0'); }); },
                      all, allCarried},
    // The metadata's key index and the learned rules' examples' index
    // swapped: the file is set aside, and the keys the damaged index lists
    // that its (empty) table never held are no lost rows.
    {"indexPagesSwapped", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          swapPages(b, f.rootOf("sqlite_autoindex__StoreMetadata_1"), f.rootOf("LearnedRuleExample_rule_key")); }); },
                      all, allCarried},
    // A leaf of the schema and the dictations' last leaf swapped: the
    // schema is read with a new store's schema pages written over the
    // copy's, and the rows on the page the schema's leaf was moved to are
    // found by reading the file's own pages, not that mended copy's.
    {"schemaLeafAndDictationLeafSwapped", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          ASSERT_GE(f.schemaLeaves.size(), 2u);
                          swapPages(b, f.schemaLeaves.front(), f.dictationLeaves.back()); }); },
                      all, allCarried},
    // The dictations' interior root and an empty table's only leaf
    // swapped: the dictations' table reads through as empty, its indexes
    // still list every row, and the rows are found on their leaves, which
    // the other table's tree now leads to.
    {"tableRootAndAnEmptyTablesLeafSwapped", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          ASSERT_EQ(b[(f.dictationRoot - 1) * pageSize], '\x05');
                          swapPages(b, f.dictationRoot, f.rootOf("SyncedSettings")); }); },
                      all, allCarried},
    // The metadata's leaf and one of the dictations' swapped: the metadata's
    // rows are read off a page of dictations (the store's name as one's
    // identifier), which is damage, not another program's file.
    {"metadataLeafAndDictationLeafSwapped", false, [](const Fixture& f) { changeFile(f.store, [&](std::string& b) {
                          ASSERT_EQ(b[(f.rootOf("_StoreMetadata") - 1) * pageSize], '\x0d');
                          swapPages(b, f.rootOf("_StoreMetadata"), f.dictationLeaves.front()); }); },
                      all, allCarried},
    {"versionField",  false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) { b.replace(60, 4, "\x7f\x3a\x1b\x2c"); }); },
                      all, allCarried},
    // The schema cookie's low half, the schema format and the cache size:
    // SQLite refuses the file ("unsupported file format"), every page whole.
    {"schemaFormatField", false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) { noise(b, 42, 10); }); },
                      all, allCarried},
    {"readVersionField", false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) { b[19] = 3; }); },
                      all, allCarried},
    // Text read as UTF-16: the store's own name no longer reads as its name.
    {"textEncodingField", false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) { b[59] = 2; }); },
                      all, allCarried},
    // A free list past the file's end: the first write would take a page that is none.
    {"freeListTrunkField", false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) { b.replace(32, 4, std::string("\x00\x01\x00\x00", 4)); }); },
                      all, allCarried},
    {"freeListCountField", false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) { b.replace(36, 4, std::string("\x00\x01\x00\x00", 4)); }); },
                      all, allCarried},
    {"payloadFractionField", false, [](const Fixture& f) { changeFile(f.store, [](std::string& b) { b[21] = 65; }); },
                      all, allCarried},
    {"walHeader",     true,  [](const Fixture& f) { changeFile(f.store.string() + "-wal", [](std::string& b) { b[13] ^= 0x10; }); },
                      all, allCarried},
    {"walFrame",      true,  [](const Fixture& f) { changeFile(f.store.string() + "-wal", [](std::string& b) {
                          const std::size_t frames = (b.size() - 32) / (24 + pageSize);
                          noise(b, 32 + (frames / 2) * (24 + pageSize) + 24 + 1000, 64); }); },
                      all, allCarried},
};
// clang-format on

class HistoryStoreDamage : public testing::HistoryTest, public ::testing::WithParamInterface<Damage> {
protected:
    // The store's files as a run left them, in `folder`.
    Fixture makeFixture(const testing::TemporaryFolder& folder, bool inLog) {
        const auto draft = [](int i) {
            return testing::draftOf("dictation number " + std::to_string(i) + " " + std::string(300, 'w'),
                                    testing::at("2024-03-09T12:00:00Z").advanced(60.0 * i));
        };
        testing::TemporaryFolder live;
        {
            auto history = makeStore(testing::openStore(live.path()));
            for (int i = 0; i < storedDictations / 2; ++i) record(*history, draft(i));
        }
        {
            auto container = testing::openStore(live.path());
            auto history = makeStore(container);
            // A reader (an export, say) keeps the log from being folded in.
            auto reader = SqliteDatabase::open((live.path() / "Store" / "Synced.sqlite").string());
            EXPECT_TRUE(reader && reader->execute("BEGIN") &&
                        reader->queryInteger("SELECT count(*) FROM \"Dictation\""));
            for (int i = storedDictations / 2; i < storedDictations; ++i) record(*history, draft(i));
            // Copied while the store is open, the log holds the last rows.
            std::filesystem::create_directories(folder.path() / "Store");
            if (inLog)
                for (const char* name : {"Synced.sqlite", "Synced.sqlite-wal", "Local.sqlite"})
                    std::filesystem::copy_file(live.path() / "Store" / name, folder.path() / "Store" / name);
        }
        if (!inLog)
            for (const char* name : {"Synced.sqlite", "Local.sqlite"})
                std::filesystem::copy_file(live.path() / "Store" / name, folder.path() / "Store" / name);
        Fixture fixture{folder.path() / "Store" / "Synced.sqlite", 0, {}, {}, {}, 0, 0, {}, {}};
        const std::string bytes = testing::readFile(fixture.store);
        fixture.pages = static_cast<std::int64_t>(bytes.size() / pageSize);
        fixture.schemaLeaves = leavesOf(bytes, 1);
        auto db =
            SqliteDatabase::open((live.path() / "Store" / "Synced.sqlite").string(), SqliteDatabase::Mode::readOnly);
        auto root = db->queryInteger("SELECT rootpage FROM sqlite_schema WHERE name = 'Dictation'");
        fixture.dictationLeaves = leavesOf(bytes, static_cast<std::uint32_t>(*root));
        fixture.dictationRoot = static_cast<std::uint32_t>(*root);
        auto all = db->prepare("SELECT name, rootpage FROM sqlite_schema WHERE rootpage > 0");
        for (auto row = all->step(); row && *row; row = all->step())
            fixture.roots[all->columnText(0)] = static_cast<std::uint32_t>(all->columnInteger(1));
        fixture.createdAtIndex = static_cast<std::uint32_t>(
            *db->queryInteger("SELECT rootpage FROM sqlite_schema WHERE name = 'Dictation_createdAt'"));
        auto indexes =
            db->prepare("SELECT rootpage FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'Dictation'");
        for (auto row = indexes->step(); row && *row; row = indexes->step())
            fixture.dictationIndexes.push_back(static_cast<std::uint32_t>(indexes->columnInteger(0)));
        for (std::uint32_t leaf : fixture.dictationLeaves)
            fixture.rowsOnLeaf.push_back(bigEndian(bytes, (leaf - 1) * pageSize + 3, 2));
        return fixture;
    }

    void record(HistoryStore& history, const DictationDraft& draft) {
        testing::valueOf(run(history.recordDictation(draft)));
    }
};

TEST_P(HistoryStoreDamage, EveryRowThatReadsIsCarriedAndTheUserIsToldTheTrueCounts) {
    const Damage& damage = GetParam();
    testing::TemporaryFolder folder;
    const Fixture fixture = makeFixture(folder, damage.inLog);
    ASSERT_GE(fixture.dictationLeaves.size(), 3u);
    ASSERT_EQ(std::filesystem::exists(fixture.store.string() + "-wal"), damage.inLog);
    damage.spoil(fixture);

    auto container = testing::openStore(folder.path());
    ASSERT_TRUE(container);
    std::string told;
    for (const StoreRecovery& recovery : container->recoveries())
        if (recovery.configurationName == "Synced") told = recovery.message();
    if (told.empty()) {
        // Damage that opening does not meet: repaired as the application
        // does at the first damaged read.
        const ModelConfiguration configuration = container->configurations().front();
        const Uuid identifier = container->stores().front().identifier;
        container.reset();
        auto repaired = StoreSalvage::repairIfDamaged(fixture.store, configuration, 1, identifier);
        ASSERT_TRUE(repaired.has_value()) << repaired.error().message;
        if (*repaired) told = (*repaired)->message();
        container = testing::openStore(folder.path());
    }
    const std::int64_t carried = *testing::contextOf(container)->fetchCount<Dictation>();
    EXPECT_EQ(carried, damage.rows(fixture));
    // Every row carried has its key.
    {
        auto db = SqliteDatabase::open(fixture.store.string(), SqliteDatabase::Mode::readOnly);
        ASSERT_TRUE(db);
        EXPECT_EQ(*db->queryInteger("SELECT count(*) FROM \"Dictation\" WHERE \"_pk\" IS NULL"), 0);
        EXPECT_EQ(*db->queryText("SELECT type FROM pragma_table_info('Dictation') WHERE name = '_pk'"), "INTEGER");
    }
    EXPECT_THAT(told, HasSubstr(damage.told(fixture)));
    // The new store takes new dictations.
    testing::valueOf(run(makeStore(container)->recordDictation(testing::draftOf("after the damage"))));
}

// Header fields SQLite opens the file by without a word, which this program
// writes one value into: written back at open, nothing set aside or lost.
// clang-format off
struct HeaderMend { const char* name; std::size_t offset; std::string bytes; };
const HeaderMend headerMends[] = {
    {"reservedBytes",       20, std::string("\x08", 1)},
    {"cacheSize",           48, std::string("\x7f\x00\x00\x00", 4)},
    {"largestRootPage",     52, std::string("\x00\x00\x00\x09", 4)},
    {"incrementalVacuum",   64, std::string("\x00\x00\x00\x01", 4)},
    {"applicationId",       68, std::string("\x51\x0a\x1b\x2c", 4)},
    {"reservedForExpansion", 72, std::string("\x01\x02\x03\x04", 4)},
    {"bytes66To81",         66, std::string("\x5a\x11\x5a\x11\x5a\x11\x5a\x11\x5a\x11\x5a\x11\x5a\x11\x5a\x11", 16)},
};
// clang-format on

TEST_F(HistoryStoreDamage, HeaderFieldsOutOfRangeAreMendedInPlace) {
    for (const HeaderMend& mend : headerMends) {
        SCOPED_TRACE(mend.name);
        testing::TemporaryFolder folder;
        const Fixture fixture = makeFixture(folder, false);
        changeFile(fixture.store, [&](std::string& b) { b.replace(mend.offset, mend.bytes.size(), mend.bytes); });
        auto container = testing::openStore(folder.path());
        ASSERT_TRUE(container);
        EXPECT_TRUE(container->recoveries().empty());
        EXPECT_EQ(*testing::contextOf(container)->fetchCount<Dictation>(), storedDictations);
        testing::valueOf(run(makeStore(container)->recordDictation(testing::draftOf("after the mend"))));
        container.reset();
        auto db = SqliteDatabase::open(fixture.store.string(), SqliteDatabase::Mode::readOnly);
        ASSERT_TRUE(db);
        EXPECT_EQ(*db->queryText("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(*db->queryInteger("SELECT count(*) FROM \"Dictation\""), storedDictations + 1);
        const std::string header = testing::readFile(fixture.store).substr(0, 100);
        EXPECT_EQ(header.substr(64, 28), std::string(28, '\0'));
        EXPECT_EQ(header[20], '\0');
        EXPECT_EQ(header.substr(56, 4), std::string("\0\0\0\1", 4));
    }
    // The local store's bytes 66-81: the incremental-vacuum flag's low half,
    // the application id, reserved bytes.
    testing::TemporaryFolder folder;
    const Fixture fixture = makeFixture(folder, false);
    const auto local = folder.path() / "Store" / "Local.sqlite";
    changeFile(local, [](std::string& b) { b.replace(66, 16, std::string(16, '\x5a')); });
    {
        auto db = SqliteDatabase::open(local.string(), SqliteDatabase::Mode::readOnly);
        ASSERT_TRUE(db);
        EXPECT_NE(*db->queryText("PRAGMA integrity_check"), "ok");
    }
    auto container = testing::openStore(folder.path());
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->recoveries().empty());
    container.reset();
    auto db = SqliteDatabase::open(local.string(), SqliteDatabase::Mode::readOnly);
    ASSERT_TRUE(db);
    EXPECT_EQ(*db->queryText("PRAGMA integrity_check"), "ok");
}

// The key word of every table's statement flipped so that it still parses
// ("PRIMA\xd2Y KEY": the key column a plain one): found at open, the file
// set aside and carried by this build's definitions, every row with its key.
TEST_F(HistoryStoreDamage, EveryTablesKeyWordFlippedIsFoundAndEveryRowCarried) {
    const std::vector<std::pair<std::string, std::string>> tables = {
        {"Synced", "Dictation"},      {"Synced", "DictionaryTerm"},   {"Synced", "Snippet"},
        {"Synced", "CleanupRule"},    {"Synced", "LearnedRule"},      {"Synced", "LearnedRuleExample"},
        {"Synced", "SpeakerProfile"}, {"Synced", "AppStyleOverride"}, {"Synced", "SyncedSettings"},
        {"Synced", "CustomKind"},     {"Synced", "_StoreMetadata"},   {"Local", "LocalAudioClip"},
        {"Local", "DailyRollup"},     {"Local", "_StoreMetadata"},
    };
    for (const auto& [store, table] : tables) {
        SCOPED_TRACE(store + " " + table);
        testing::TemporaryFolder folder;
        const Fixture fixture = makeFixture(folder, false);
        const auto file = folder.path() / "Store" / (store + ".sqlite");
        changeFile(file, [&](std::string& b) {
            const std::size_t statement = b.find("CREATE TABLE \"" + table + "\"");
            ASSERT_NE(statement, std::string::npos);
            b[b.find("PRIMARY KEY", statement) + 5] ^= static_cast<char>(0x80);
        });
        auto container = testing::openStore(folder.path());
        ASSERT_TRUE(container);
        ASSERT_EQ(container->recoveries().size(), 1u);
        EXPECT_EQ(container->recoveries().front().configurationName, store);
        EXPECT_THAT(container->recoveries().front().message(),
                    HasSubstr(store == "Synced" ? "carried all 40 records into a new one."
                                                : "started a new one; it held no records, so nothing was lost."));
        EXPECT_EQ(*testing::contextOf(container)->fetchCount<Dictation>(), storedDictations);
        container.reset();
        auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readOnly);
        ASSERT_TRUE(db);
        EXPECT_EQ(*db->queryText("SELECT type FROM pragma_table_info('" + table + "') WHERE pk = 1"),
                  table == "_StoreMetadata" ? "TEXT" : "INTEGER");
        if (store == "Synced") {
            EXPECT_EQ(*db->queryInteger("SELECT count(*) FROM \"Dictation\" WHERE \"_pk\" IS NULL"), 0);
        }
    }
}

// A letter of the metadata table's value column flipped in its statement:
// the store's own name no longer reads, yet the file is ours, damaged, and
// carried whole.
TEST_F(HistoryStoreDamage, TheMetadataValueColumnsNameFlippedIsFoundAndEveryRowCarried) {
    for (const std::string store : {"Synced", "Local"}) {
        SCOPED_TRACE(store);
        testing::TemporaryFolder folder;
        const Fixture fixture = makeFixture(folder, false);
        changeFile(folder.path() / "Store" / (store + ".sqlite"), [&](std::string& b) {
            const std::size_t statement = b.find("CREATE TABLE \"_StoreMetadata\"");
            ASSERT_NE(statement, std::string::npos);
            b[b.find("\"value\"", statement) + 5] ^= 0x01;
        });
        auto container = testing::openStore(folder.path());
        ASSERT_TRUE(container);
        ASSERT_EQ(container->recoveries().size(), 1u);
        EXPECT_EQ(container->recoveries().front().reason, StoreRecovery::Reason::damaged);
        EXPECT_THAT(container->recoveries().front().message(), Not(HasSubstr("could not be read")));
        EXPECT_THAT(container->recoveries().front().message(), Not(HasSubstr("started afresh")));
        EXPECT_EQ(*testing::contextOf(container)->fetchCount<Dictation>(), storedDictations);
    }
}

// A flipped byte in the statement of a trigger or an index of the word
// index that still parses: made again at open (they hold no rows), every
// dictation kept, and the index made anew so the search finds them all.
TEST_F(HistoryStoreDamage, AWordIndexTriggerOrIndexNotOursIsMadeAgain) {
    // clang-format off
    const struct { const char* name; const char* entry; const char* word; } flips[] = {
        {"insertTrigger", "CREATE TRIGGER \"HistorySearchInserted\"", "_pk"},
        {"deleteTrigger", "CREATE TRIGGER \"HistorySearchDeleted\"",  "_pk"},
        {"daySumsIndex",  "CREATE INDEX \"HistoryDaySums\"",          "insertedWordCount"},
        {"piecesColumn",  "CREATE TABLE \"HistorySearchPieces\"",     "rows"},
        {"trigramTable",  "CREATE TABLE 'HistorySearch_data'",         "BLOB"},
    };
    // clang-format on
    for (const auto& flip : flips) {
        SCOPED_TRACE(flip.name);
        testing::TemporaryFolder folder;
        const Fixture fixture = makeFixture(folder, false);
        changeFile(fixture.store, [&](std::string& b) {
            const std::size_t entry = b.find(flip.entry);
            ASSERT_NE(entry, std::string::npos);
            b[b.find(flip.word, entry) + 2] ^= 0x01;
        });
        auto container = testing::openStore(folder.path());
        ASSERT_TRUE(container);
        EXPECT_TRUE(container->recoveries().empty());
        auto history = makeStore(container);
        const Uuid last =
            testing::valueOf(run(history->recordDictation(testing::draftOf("the last one about the harbour"))));
        EXPECT_EQ(testing::valueOf(run(history->dictationCount())), storedDictations + 1);
        EXPECT_EQ(testing::valueOf(run(history->filteredRecords("dictation number", 100))).size(),
                  static_cast<std::size_t>(storedDictations));
        EXPECT_EQ(testing::valueOf(run(history->filteredRecords("harbour", 100))).size(), 1u);
        ASSERT_TRUE(testing::runTask(scheduler, history->deleteDictation(last)));
        EXPECT_TRUE(testing::valueOf(run(history->filteredRecords("harbour", 100))).empty());
        bool told = false;
        for (const std::string& line : log->messages("Store"))
            told = told || line.find("is not this build's; made it again") != std::string::npos;
        EXPECT_TRUE(told);
    }
}

// Committed dictations lie in the log only until the word index has taken
// them: the store file itself holds them then.
TEST_F(HistoryStoreDamage, ARecordedDictationIsFoldedIntoTheStoreFile) {
    testing::TemporaryFolder live, copy;
    auto container = testing::openStore(live.path());
    auto history = makeStore(container);
    for (int i = 0; i < 3; ++i) record(*history, testing::draftOf("meet me at noon " + std::to_string(i)));
    std::filesystem::create_directories(copy.path() / "Store");
    std::filesystem::copy_file(live.path() / "Store" / "Synced.sqlite", copy.path() / "Store" / "Synced.sqlite");
    auto alone = testing::openStore(copy.path());
    EXPECT_TRUE(alone->recoveries().empty());
    EXPECT_EQ(*testing::contextOf(alone)->fetchCount<Dictation>(), 3);
}

// What SQLite itself leaves in a log is no damage: frames of the log before
// a restart behind the frames of the new one, and a transaction that never
// committed.
TEST_F(HistoryStoreDamage, ALogAsSqliteLeavesItIsNoDamage) {
    testing::TemporaryFolder folder;
    const auto file = folder.path() / "notes.sqlite";
    auto db = SqliteDatabase::open(file.string());
    ASSERT_TRUE(db && db->execute("PRAGMA journal_mode = WAL; CREATE TABLE t (x TEXT)"));
    db->keepLogOnClose();
    const auto fill = [&](int rows) {
        ASSERT_TRUE(db->execute("BEGIN"));
        for (int i = 0; i < rows; ++i) ASSERT_TRUE(db->execute("INSERT INTO t VALUES (printf('%.*c', 3000, 'x'))"));
        ASSERT_TRUE(db->execute("COMMIT"));
    };
    fill(60);
    ASSERT_TRUE(db->execute("PRAGMA wal_checkpoint(RESTART)"));
    fill(2); // the log starts over; most of the earlier frames stay behind
    ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 40 * (pageSize + 24));
    EXPECT_FALSE(WriteAheadLog::isDamaged(file.string() + "-wal"));
    // A transaction too big for the page cache is written to the log
    // before it commits; rolled back, its frames stay behind the next one.
    ASSERT_TRUE(db->execute("PRAGMA cache_size = 10; PRAGMA cache_spill = 10; BEGIN"));
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(db->execute("INSERT INTO t VALUES (printf('%.*c', 3000, 'y'))"));
    ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 100 * (pageSize + 24));
    EXPECT_FALSE(WriteAheadLog::isDamaged(file.string() + "-wal"));
    ASSERT_TRUE(db->execute("ROLLBACK"));
    fill(1);
    EXPECT_FALSE(WriteAheadLog::isDamaged(file.string() + "-wal"));
    // One flipped byte in a frame the last commit follows is.
    std::string log = testing::readFile(file.string() + "-wal");
    log[32 + 24 + 100] ^= 0x01;
    testing::writeFile(file.string() + "-wal", log);
    EXPECT_TRUE(WriteAheadLog::isDamaged(file.string() + "-wal"));
}

// A reader that holds the log back lets it grow; once it lets go, the log
// is cut back to its limit at the next start over, and the end of the
// process folds it in and empties it.
TEST_F(HistoryStoreDamage, TheLogIsCutBackWhileItRunsAndEmptiedAtTheEnd) {
    testing::TemporaryFolder folder;
    auto container = testing::openStore(folder.path());
    auto history = makeStore(container);
    const auto log = folder.path() / "Store" / "Synced.sqlite-wal";
    const auto dictate = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            record(*history, testing::draftOf("dictation number " + std::to_string(i) + " " + std::string(2000, 'w')));
    };
    {
        auto reader = SqliteDatabase::open((folder.path() / "Store" / "Synced.sqlite").string());
        ASSERT_TRUE(reader && reader->execute("BEGIN") && reader->queryInteger("SELECT count(*) FROM \"Dictation\""));
        dictate(0, 300);
        ASSERT_GT(std::filesystem::file_size(log), 2u * ModelContainer::logSizeLimit);
    }
    dictate(300, 310);
    EXPECT_LE(std::filesystem::file_size(log), std::uintmax_t(ModelContainer::logSizeLimit));
    container->foldLogs();
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
    EXPECT_EQ(testing::valueOf(run(history->dictationCount())), 310);
}

// Damage that opening does not meet, found by the first write that reaches
// it: one flipped byte in the roll-ups' page changes a day's key, so its
// index no longer matches it (a check of the pages alone finds nothing).
struct DamageInUse {
    const char* name;
    std::function<void(std::string& page)> spoil;
};

// clang-format off
const DamageInUse damagesInUse[] = {
    {"rollupIndexMismatch", [](std::string& page) { page[page.find("2024-03-15")+9] ^= 0x04; }},
};
// clang-format on

class HistoryStoreDamageInUse : public testing::HistoryTest, public ::testing::WithParamInterface<DamageInUse> {};

TEST_P(HistoryStoreDamageInUse, IsMendedOnceAndTheRowThatFailedIsSaved) {
    testing::TemporaryFolder folder;
    const Date end = testing::at("2024-04-01T12:00:00Z");
    {
        auto history = makeStore(testing::openStore(folder.path()));
        for (int i = 0; i < storedDictations; ++i)
            testing::valueOf(run(history->recordDictation(testing::draftOf(
                "dictation number " + std::to_string(i), testing::at("2024-03-09T12:00:00Z").advanced(43200.0 * i)))));
        testing::valueOf(run(history->rebuildDailyRollups("Mac", end)));
        run(history->closeContext());
    }
    const auto local = folder.path() / "Store" / "Local.sqlite";
    std::int64_t root = 0;
    {
        auto db = SqliteDatabase::open(local.string(), SqliteDatabase::Mode::readOnly);
        root = *db->queryInteger("SELECT rootpage FROM sqlite_schema WHERE name = 'DailyRollup'");
    }
    changeFile(local, [&](std::string& bytes) {
        std::string page = bytes.substr((root - 1) * pageSize, pageSize);
        GetParam().spoil(page);
        bytes.replace((root - 1) * pageSize, pageSize, page);
    });

    auto container = testing::openStore(folder.path());
    int reports = 0;
    container->setDamageHandler([&](const ModelError&) { ++reports; });
    auto history = makeStore(container);
    testing::valueOf(run(history->recordDictation(testing::draftOf("before the roll-ups", end))));
    EXPECT_FALSE(run(history->rebuildDailyRollups("Mac", end)).has_value());
    // Until it is mended nothing is written, and the damage is not told again.
    EXPECT_FALSE(run(history->recordDictation(testing::draftOf("while damaged", end))).has_value());
    EXPECT_FALSE(run(history->rebuildDailyRollups("Mac", end)).has_value());
    EXPECT_EQ(reports, 1);

    // What the application does when told.
    container->beginRepair();
    run(history->closeContext());
    const StoreRepair::Outcome outcome = StoreRepair::repairDamaged(*container);
    container->finishRepair(outcome.mended());
    ASSERT_TRUE(outcome.mended()) << outcome.failures.front().message;
    // The index is made again from the rows, in place: nothing is set aside.
    EXPECT_TRUE(outcome.recoveries.empty());
    ASSERT_EQ(outcome.mendedInPlace.size(), 1u);
    EXPECT_THAT(outcome.mendedInPlace.front(), HasSubstr("DailyRollup_dayKey of Local"));

    EXPECT_EQ(testing::valueOf(run(history->saveUnsavedDictations())), 1);
    testing::valueOf(run(history->rebuildDailyRollups("Mac", end)));
    testing::valueOf(run(history->recordDictation(testing::draftOf("after the repair", end))));
    EXPECT_EQ(testing::valueOf(run(history->dictationCount())), storedDictations + 3);
    // Every day that has dictations has its one roll-up again (21 days, and
    // the last); the changed row, read as another day's, is not kept beside it.
    EXPECT_EQ(testing::valueOf(run(history->dailyRollupCount())), 22);
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(History, HistoryStoreDamageInUse, ::testing::ValuesIn(damagesInUse),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(History, HistoryStoreDamage, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillotte
