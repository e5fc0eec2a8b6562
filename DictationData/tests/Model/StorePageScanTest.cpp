#include "DictationData/Model/StorePageScan.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/StoreFixtures.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quillotte {
namespace {

using namespace StorePageScan;

constexpr std::size_t pageSize = 4096;

// A table of 200 rows over several leaves under one interior root, every
// tenth row with a text long enough to overflow, and a second table of the
// same columns whose rows must not be taken for the first's.
struct Scanned {
    testing::TemporaryFolder folder;
    std::string bytes;
    std::uint32_t root = 0, otherRoot = 0;
    Scanned() {
        const auto file = folder.path() / "scan.sqlite";
        {
            auto db = SqliteDatabase::open(file.string());
            EXPECT_TRUE(db && db->execute("CREATE TABLE t (k INTEGER PRIMARY KEY, a TEXT NOT NULL, b REAL, c BLOB);"
                                          "CREATE TABLE other (k INTEGER PRIMARY KEY, a TEXT NOT NULL, b REAL, c BLOB);"
                                          "INSERT INTO other VALUES (7, 'not a row of t', 1.5, x'00')"));
            EXPECT_TRUE(db->execute("BEGIN"));
            for (int i = 1; i <= 200; ++i)
                EXPECT_TRUE(db->execute(fmt::format("INSERT INTO t VALUES ({}, printf('%.*c', {}, 'w'), {}, x'0102')",
                                                    i * 3, i % 10 == 0 ? 9000 : 100, i % 2 ? "2.5" : "4")));
            EXPECT_TRUE(db->execute("COMMIT"));
            root = static_cast<std::uint32_t>(*db->queryInteger("SELECT rootpage FROM sqlite_schema WHERE name = 't'"));
            otherRoot = static_cast<std::uint32_t>(
                *db->queryInteger("SELECT rootpage FROM sqlite_schema WHERE name = 'other'"));
        }
        bytes = testing::readFile(file);
    }
    char* page(std::uint32_t number) { return &bytes[(number - 1) * pageSize]; }
};

const Layout layout{Kinds::null, Kinds::text, Kinds::real | Kinds::integer | Kinds::null, Kinds::blob | Kinds::null};

TEST(StorePageScan, FindsEveryRowOfATableWhoseRootIsLost) {
    Scanned s;
    ASSERT_EQ(s.page(s.root)[0], '\x05');
    std::fill_n(s.page(s.root), pageSize, '\0');
    const auto rows = tableRows(s.bytes, layout, pagesHeldElsewhere(s.bytes, {s.otherRoot}));
    ASSERT_EQ(rows.size(), 200u);
    for (const Row& row : rows) {
        ASSERT_EQ(row.columns.size(), 4u);
        EXPECT_EQ(std::get<std::int64_t>(row.columns[0]), row.key);
        EXPECT_EQ(std::get<std::string>(row.columns[1]).size(), row.key % 30 == 0 ? 9000u : 100u) << row.key;
        // A whole number in a real column reads as a real.
        EXPECT_EQ(std::get<double>(row.columns[2]), (row.key / 3) % 2 ? 2.5 : 4.0);
        EXPECT_EQ(std::get<Blob>(row.columns[3]).bytes, (std::vector<std::uint8_t>{1, 2}));
    }
}

TEST(StorePageScan, LeavesOutCellsThatDoNotDecodeAndRowsFoundTwice) {
    Scanned s;
    // The other table's rows have these columns too: only its tree says whose they are.
    EXPECT_EQ(tableRows(s.bytes, layout, pagesHeldElsewhere(s.bytes, {s.otherRoot})).size(), 200u);
    EXPECT_EQ(tableRows(s.bytes, layout).size(), 201u);
    // Another layout finds nothing.
    EXPECT_TRUE(tableRows(s.bytes, Layout{Kinds::null, Kinds::integer, Kinds::real, Kinds::blob}).empty());
    EXPECT_TRUE(tableRows(s.bytes, Layout{Kinds::null, Kinds::text, Kinds::real}).empty());

    // A leaf copied over another page: its rows are taken once.
    const std::string whole = s.bytes;
    std::vector<std::uint32_t> leaves;
    for (std::uint32_t p = 2; p <= s.bytes.size() / pageSize; ++p)
        if (s.page(p)[0] == '\x0d' && p != s.otherRoot) leaves.push_back(p);
    ASSERT_GE(leaves.size(), 3u);
    std::copy_n(s.page(leaves[0]), pageSize, s.page(leaves[1]));
    const std::size_t lostWithTheLeaf = tableRows(whole, layout, {leaves[1], s.otherRoot}).size();
    EXPECT_EQ(tableRows(s.bytes, layout, {s.otherRoot}).size(), lostWithTheLeaf);

    // A row whose overflow chain is broken is no row.
    s.bytes = whole;
    std::size_t overflowing = 0;
    for (std::uint32_t p = 2; p <= s.bytes.size() / pageSize; ++p)
        if (s.page(p)[0] == '\0' && s.page(p)[1] == '\0' && s.page(p)[2] == '\0' && s.page(p)[3] != '\0' &&
            s.page(p)[4] == 'w') {
            std::fill_n(s.page(p), 4, '\xff'); // a page inside a chain names a page past the file
            ++overflowing;
            break;
        }
    ASSERT_EQ(overflowing, 1u);
    EXPECT_EQ(tableRows(s.bytes, layout, {s.otherRoot}).size(), 199u);
}

// Free pages hold rows that were deleted: they stay deleted.
TEST(StorePageScan, LeavesTheFreeListAlone) {
    testing::TemporaryFolder folder;
    const auto file = folder.path() / "free.sqlite";
    {
        auto db = SqliteDatabase::open(file.string());
        ASSERT_TRUE(db && db->execute("CREATE TABLE t (k INTEGER PRIMARY KEY, a TEXT NOT NULL, b REAL, c BLOB)"));
        ASSERT_TRUE(db->execute("BEGIN"));
        for (int i = 1; i <= 300; ++i)
            ASSERT_TRUE(db->execute(fmt::format("INSERT INTO t VALUES ({}, printf('%.*c', 200, 'w'), 1.5, NULL)", i)));
        ASSERT_TRUE(db->execute("COMMIT"));
        ASSERT_TRUE(db->execute("DELETE FROM t WHERE k > 20"));
        ASSERT_GT(*db->queryInteger("PRAGMA freelist_count"), 0);
    }
    const std::string bytes = testing::readFile(file);
    EXPECT_EQ(tableRows(bytes, layout, pagesHeldElsewhere(bytes, {})).size(), 20u);
}

TEST(StorePageScan, ReadsNothingFromWhatIsNoDatabase) {
    EXPECT_EQ(StorePageScan::pageSize(""), 0u);
    EXPECT_EQ(StorePageScan::pageSize(std::string(4096, 'x')), 0u);
    std::string header("SQLite format 3\0", 16);
    header += std::string(84, '\0');
    header[16] = '\x10'; // 4096
    EXPECT_EQ(StorePageScan::pageSize(header), 4096u);
    EXPECT_TRUE(tableRows(header, layout).empty());
    EXPECT_TRUE(pagesHeldElsewhere(header, {1, 2, 0xffffffff}).empty());
}

} // namespace
} // namespace quillotte
