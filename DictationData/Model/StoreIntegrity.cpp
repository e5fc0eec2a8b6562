/*
 * Runs SQLite's integrity check over a store, or a cheaper index lookup for large tables, and
 * sorts the answers into a Finding that keeps index damage apart from damage elsewhere. That split
 * steers the mending: damaged indexes are made again with REINDEX, while derived tables are
 * dropped or cut out of the schema and the file is rebuilt with VACUUM. Rows of the check pass
 * through readCheck, sort and sortLine; checkLarge writes to the finding directly. The mending
 * functions take a path and open their own read-write connections, and a claim that the file is
 * whole rests on a fresh check.
 */
#include "DictationData/Model/StoreIntegrity.h"

#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/SqlText.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/Sqlite/SqliteStatement.h"
#include "DictationData/Sqlite/SqliteTransaction.h"

#include "Platform/Log/Logger.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace quillotte {

namespace {

// The first messages of a check are enough to tell what it found.
constexpr int messagesRead = 100;

// Keeps each name once: many lines can name the same index, and mendIndexes runs one REINDEX per
// entry.
void addIndex(StoreIntegrity::Finding& finding, std::string name) {
    if (std::find(finding.indexes.begin(), finding.indexes.end(), name) == finding.indexes.end())
        finding.indexes.push_back(std::move(name));
}

// Sorts one line of SQLite's integrity check into the finding.
void sortLine(StoreIntegrity::Finding& finding, const std::string& line) {
    // The "ok" line and the heading that names the database tell of no damage, so they must not
    // reach `messages` or set `elsewhere`.
    if (line.empty() || line == "ok" || line.starts_with("*** in database")) return;
    finding.messages.push_back(line);
    // The index name is whatever follows the marker: "row 12 missing from index byDay" yields
    // byDay.
    static constexpr std::string_view namingAnIndex[] = {" missing from index ", "wrong # of entries in index ",
                                                         "non-unique entry in UNIQUE index "};
    for (std::string_view marker : namingAnIndex) {
        const std::size_t at = line.find(marker);
        if (at == std::string::npos) continue;
        // Only the first marker starts with a space, and it counts as index damage just when the
        // line begins with "row ". Otherwise the loop ends and the line is taken as damage
        // elsewhere.
        if (marker.front() == ' ' && !line.starts_with("row ")) break;
        addIndex(finding, line.substr(at + marker.size()));
        return;
    }
    // A line of no known form lands here too, so an unfamiliar message makes mendIndexes give up
    // rather than trust a REINDEX to cure it.
    finding.elsewhere = true;
}

// One row of the check can hold several lines: the pages no tree uses come
// after a line naming the database, in the same row.
void sort(StoreIntegrity::Finding& finding, const std::string& row) {
    // Without a newline left, find gives npos and min turns it into the row's size. "a\nb" gives
    // the pieces 0 to 1 and 2 to 3, then `begin` is 4 and the loop ends; an empty row gives one
    // empty line, which sortLine ignores.
    for (std::size_t begin = 0; begin <= row.size();) {
        const std::size_t end = std::min(row.find('\n', begin), row.size());
        sortLine(finding, row.substr(begin, end - begin));
        begin = end + 1;
    }
}

// Adds to `finding` rather than replacing it, so checkBounded can gather several tables in one.
// When a step fails, what was sorted before it stays in the finding.
tl::expected<void, SqliteError> readCheck(SqliteStatement& check, StoreIntegrity::Finding& finding) {
    for (int read = 0; read < messagesRead; ++read) {
        auto row = check.step();
        if (!row) return tl::unexpected(row.error());
        if (!*row) break;
        sort(finding, check.columnText(0));
    }
    // The loop can stop at its limit with rows still to come; the reset ends the read, and lets
    // the caller bind another table name.
    check.reset();
    return {};
}

struct Table {
    std::string name;
    // Such a table has no `_rowid_` column, which the query in checkLarge depends on.
    bool withoutRowid = false;
};

tl::expected<std::vector<Table>, SqliteError> tablesOf(SqliteDatabase& db) {
    // The escape makes the underscore literal, so only names starting with "sqlite_" are left out,
    // not every name with some character after "sqlite". Virtual tables are left out, but the
    // ordinary tables that hold their content are listed.
    auto select = db.prepare("SELECT \"name\", coalesce(\"sql\", '') FROM \"sqlite_schema\" WHERE \"type\" = 'table' "
                             "AND \"name\" NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND \"sql\" NOT LIKE 'CREATE VIRTUAL%'");
    if (!select) return tl::unexpected(select.error());
    std::vector<Table> tables;
    while (true) {
        auto row = select->step();
        if (!row) return tl::unexpected(row.error());
        if (!*row) break;
        std::string sql = select->columnText(1);
        // SQLite keeps the table's options as they were typed, so the text is raised to upper case
        // before the search.
        std::transform(sql.begin(), sql.end(), sql.begin(), [](unsigned char c) { return std::toupper(c); });
        tables.push_back(Table{select->columnText(0), sql.find("WITHOUT ROWID") != std::string::npos});
    }
    return tables;
}

struct Index {
    std::string name;
    std::vector<std::string> columns;
};

// The indexes of a table over plain columns (none over expressions).
tl::expected<std::vector<Index>, SqliteError> indexesOf(SqliteDatabase& db, const std::string& table) {
    auto list = db.prepare("SELECT \"name\" FROM pragma_index_list(?)");
    if (!list) return tl::unexpected(list.error());
    list->bind(0, table);
    std::vector<Index> indexes;
    while (true) {
        auto row = list->step();
        if (!row) return tl::unexpected(row.error());
        if (!*row) break;
        indexes.push_back(Index{list->columnText(0), {}});
    }
    auto columns = db.prepare("SELECT \"cid\", coalesce(\"name\", '') FROM pragma_index_xinfo(?) WHERE \"key\" = 1");
    if (!columns) return tl::unexpected(columns.error());
    std::vector<Index> plain;
    for (Index& index : indexes) {
        columns->reset();
        columns->bind(0, index.name);
        bool overExpression = false;
        while (true) {
            auto row = columns->step();
            if (!row) return tl::unexpected(row.error());
            if (!*row) break;
            // A negative `cid` means the rowid or an expression, neither of which has a column
            // name that checkLarge could compare.
            if (columns->columnInteger(0) < 0 || columns->columnText(1).empty()) overExpression = true;
            index.columns.push_back(columns->columnText(1));
        }
        if (!overExpression && !index.columns.empty()) plain.push_back(std::move(index));
    }
    return plain;
}

// Of a large table with a row key: the newest rows are each found, value
// for value, in every index. A changed byte in an index page leaves a row
// that its index no longer finds. The cost does not grow with the table.
tl::expected<void, SqliteError> checkLarge(SqliteDatabase& db, const std::string& table, std::int64_t newestRows,
                                           StoreIntegrity::Finding& finding) {
    // Indexes that indexesOf leaves out, those over expressions, get no lookup here.
    auto indexes = indexesOf(db, table);
    if (!indexes) return tl::unexpected(indexes.error());
    const std::string quotedTable = SqlText::quoted(table);
    for (const Index& index : *indexes) {
        std::string columns, matches;
        for (const std::string& column : index.columns) {
            const std::string quoted = SqlText::quoted(column);
            columns += ", " + quoted;
            // IS rather than =, since NULL = NULL is not true in SQL and each row with a NULL in
            // an indexed column would count as missing.
            matches += fmt::format(" AND i.{0} IS d.{0}", quoted);
        }
        // The two sides must read different trees. NOT INDEXED takes the newest rows from the
        // table itself, and INDEXED BY makes the lookup go through the index under test, or fail
        // to prepare; if both read the same tree, a mismatch could not show.
        auto missing =
            db.prepare(fmt::format("SELECT count(*) FROM (SELECT \"_rowid_\" AS \"row\"{0} FROM {1} NOT INDEXED ORDER "
                                   "BY \"_rowid_\" DESC LIMIT ?) AS d WHERE NOT EXISTS (SELECT 1 FROM {1} AS i "
                                   "INDEXED BY {2} WHERE i.\"_rowid_\" = d.\"row\"{3})",
                                   columns, quotedTable, SqlText::quoted(index.name), matches));
        if (!missing) return tl::unexpected(missing.error());
        missing->bind(0, newestRows);
        auto row = missing->step();
        if (!row) return tl::unexpected(row.error());
        const std::int64_t count = *row ? missing->columnInteger(0) : 0;
        missing->reset();
        if (count > 0) {
            finding.messages.push_back(
                fmt::format("{} of the newest rows of {} missing from index {}", count, table, index.name));
            // The message above is built here and does not pass through sortLine, so the index has
            // to be added by hand for found() to be true.
            addIndex(finding, index.name);
        }
    }
    return {};
}

const platform::Logger& storeLog() {
    static const platform::Logger log("Store");
    return log;
}

std::string joined(const std::vector<std::string>& lines, std::size_t most) {
    std::string text;
    // With seven lines and `most` at 5, the text is the first five parted by semicolons, then ";
    // and 2 more".
    for (std::size_t i = 0; i < lines.size() && i < most; ++i) text += (i ? "; " : "") + lines[i];
    if (lines.size() > most) text += fmt::format("; and {} more", lines.size() - most);
    return text;
}

} // namespace

tl::expected<StoreIntegrity::Finding, SqliteError>
StoreIntegrity::checkBounded(SqliteDatabase& db, const std::vector<std::string>& largeTables, std::int64_t newestRows) {
    Finding finding;
    auto tables = tablesOf(db);
    if (!tables) return tl::unexpected(tables.error());
    auto check = db.prepare("SELECT * FROM pragma_integrity_check(?)");
    if (!check) return tl::unexpected(check.error());
    for (const Table& table : *tables) {
        const bool large = std::find(largeTables.begin(), largeTables.end(), table.name) != largeTables.end();
        if (!large) {
            check->reset();
            check->bind(0, table.name);
            if (auto read = readCheck(*check, finding); !read) return tl::unexpected(read.error());
        } else if (!table.withoutRowid) {
            // A large table without a row key gets neither check, since the newest rows are picked
            // by `_rowid_`.
            if (auto done = checkLarge(db, table.name, newestRows, finding); !done) return tl::unexpected(done.error());
        }
    }
    return finding;
}

tl::expected<StoreIntegrity::Finding, SqliteError> StoreIntegrity::checkWhole(SqliteDatabase& db) {
    Finding finding;
    auto check = db.prepare(fmt::format("PRAGMA integrity_check({})", messagesRead));
    if (!check) return tl::unexpected(check.error());
    if (auto read = readCheck(*check, finding); !read) return tl::unexpected(read.error());
    return finding;
}

bool StoreIntegrity::checkAtStart(ModelContainer& container, const std::vector<std::string>& largeTables) {
    for (std::size_t i = 0; i < container.stores().size(); ++i) {
        const ModelContainer::Store& store = container.stores()[i];
        if (store.inMemory) continue;
        // Stores and configurations are paired by their position, so both lists must keep the same
        // order.
        const std::string& name = container.configurations()[i].name;
        auto db = SqliteDatabase::open(store.location, SqliteDatabase::Mode::readOnly);
        tl::expected<Finding, SqliteError> finding =
            db ? checkBounded(*db, largeTables) : tl::expected<Finding, SqliteError>(tl::unexpected(db.error()));
        // A lock or a missing permission says nothing about the content, so the store is passed
        // over with a notice. An error that is itself damage goes on to be reported, even when it
        // came from opening the file.
        if (!finding && !finding.error().isDamage()) {
            storeLog().notice("the store %{public}s was not checked: %{public}s", name, finding.error().message);
            continue;
        }
        if (finding && !finding->found()) continue;
        const std::string what = finding ? joined(finding->messages, 5) : finding.error().message;
        storeLog().error("the check at start found damage in the store %{public}s: %{public}s", name, what);
        container.reportDamage(ModelError{ModelError::Kind::fetchFailed, "SQLite", 11,
                                          fmt::format("The store {} is damaged: {}", name, what)});
        // Stops at the first damaged store; those after it are not looked at in this call.
        return true;
    }
    return false;
}

tl::expected<StoreIntegrity::Mended, SqliteError> StoreIntegrity::mendIndexes(const std::filesystem::path& file) {
    auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readWrite);
    if (!db) return tl::unexpected(db.error());
    db->setBusyTimeout(ModelContainer::lockWait);
    Mended mended;
    auto finding = checkWhole(*db);
    if (!finding) {
        // A check that cannot even finish for damage is an answer, not an error: `whole` stays
        // false and the caller learns that the indexes alone are not the trouble.
        if (finding.error().isDamage()) return mended;
        return tl::unexpected(finding.error());
    }
    if (!finding->found()) {
        mended.whole = mended.foundNothing = true;
        return mended;
    }
    // Leaves before anything is written: REINDEX reads the table's rows, so it cannot help when
    // those are damaged.
    if (finding->elsewhere) return mended;
    // One transaction covers all the indexes, so a failure part way returns before the commit
    // instead of keeping some of them rebuilt.
    auto transaction = SqliteTransaction::begin(*db);
    if (!transaction) return tl::unexpected(transaction.error());
    for (const std::string& index : finding->indexes) {
        if (auto done = db->execute("REINDEX " + SqlText::quoted(index)); !done) {
            // An index whose pages do not read cannot be emptied either.
            if (done.error().isDamage()) return mended;
            return tl::unexpected(done.error());
        }
    }
    if (auto done = transaction->commit(); !done) return tl::unexpected(done.error());
    // Checked again because the first finding can be cut off at the message limit, and because
    // rebuilding one index proves nothing about the rest of the file.
    auto again = checkWhole(*db);
    if (!again) {
        if (again.error().isDamage()) return mended;
        return tl::unexpected(again.error());
    }
    mended.whole = !again->found();
    // The names are given only when the file came out whole; after a failed mend the list is empty
    // even though the indexes were rebuilt.
    if (mended.whole) mended.indexes = finding->indexes;
    return mended;
}

tl::expected<std::vector<std::string>, SqliteError>
StoreIntegrity::dropDerivedTables(const std::filesystem::path& file, const std::vector<std::string>& tables) {
    auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readWrite);
    if (!db) return tl::unexpected(db.error());
    db->setBusyTimeout(ModelContainer::lockWait);
    auto transaction = SqliteTransaction::begin(*db);
    if (!transaction) return tl::unexpected(transaction.error());
    auto present = db->prepare("SELECT count(*) FROM \"sqlite_schema\" WHERE \"type\" = 'table' AND \"name\" = ?");
    if (!present) return tl::unexpected(present.error());
    std::vector<std::string> dropped;
    for (const std::string& table : tables) {
        // Asked afresh for each table, because dropping a virtual table also removes the tables
        // that hold its content, and those may come later in the list.
        present->reset();
        present->bind(0, table);
        auto row = present->step();
        if (!row) return tl::unexpected(row.error());
        const bool held = *row && present->columnInteger(0) > 0;
        // The query has to be finished before the DROP, which SQLite refuses while a statement on
        // the same connection is still reading.
        present->reset();
        if (!held) continue;
        if (auto done = db->execute("DROP TABLE " + SqlText::quoted(table)); !done) return tl::unexpected(done.error());
        dropped.push_back(table);
    }
    if (auto done = transaction->commit(); !done) return tl::unexpected(done.error());
    return dropped;
}

tl::expected<bool, SqliteError> StoreIntegrity::wholeAfterRebuild(const std::filesystem::path& file) {
    auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readWrite);
    if (!db) return tl::unexpected(db.error());
    db->setBusyTimeout(ModelContainer::lockWait);
    auto finding = checkWhole(*db);
    if (!finding) {
        if (finding.error().isDamage()) return false;
        return tl::unexpected(finding.error());
    }
    if (!finding->found()) return true;
    storeLog().notice("rebuilding %{public}s after its mend: %{public}s", file.string(), joined(finding->messages, 5));
    // VACUUM copies the live content into a fresh file, so pages that no tree leads to are not
    // carried over. It cannot run inside a transaction, hence none is begun here.
    if (auto done = db->execute("VACUUM"); !done) {
        if (done.error().isDamage()) return false;
        return tl::unexpected(done.error());
    }
    auto again = checkWhole(*db);
    if (!again) {
        if (again.error().isDamage()) return false;
        return tl::unexpected(again.error());
    }
    return !again->found();
}

tl::expected<std::vector<std::string>, SqliteError>
StoreIntegrity::dropDamagedDerivedTables(const std::filesystem::path& file,
                                         const std::vector<std::string>& derivedTables) {
    // The underscore keeps strangers out: for the name Words, the tables Words and Words_data
    // match, but Wordsmith does not.
    const auto derived = [&](const std::string& table) {
        return std::any_of(derivedTables.begin(), derivedTables.end(),
                           [&](const std::string& name) { return table == name || table.starts_with(name + "_"); });
    };
    std::vector<std::string> dropped;
    {
        auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readWrite);
        if (!db) return tl::unexpected(db.error());
        db->setBusyTimeout(ModelContainer::lockWait);
        auto tables = tablesOf(*db);
        if (!tables) return tl::unexpected(tables.error());
        auto check = db->prepare("SELECT * FROM pragma_integrity_check(?)");
        if (!check) return tl::unexpected(check.error());
        bool damagedDerived = false;
        for (const Table& table : *tables) {
            Finding finding;
            check->reset();
            check->bind(0, table.name);
            // A check that breaks off on damage counts as a finding against this table, so the
            // loop can go on to judge the others.
            if (auto read = readCheck(*check, finding); !read && !read.error().isDamage())
                return tl::unexpected(read.error());
            else if (!read)
                finding.elsewhere = true;
            if (!finding.found()) continue;
            // One damaged table that is not derived ends the attempt; `dropped` is still empty and
            // nothing has been written.
            if (!derived(table.name)) return dropped;
            damagedDerived = true;
        }
        if (!damagedDerived) return dropped;
        // Every table of the word index goes, the virtual one and what it is
        // kept in too, so that its owner makes it whole anew.
        auto names = db->prepare("SELECT DISTINCT \"tbl_name\" FROM \"sqlite_schema\"");
        if (!names) return tl::unexpected(names.error());
        while (true) {
            auto row = names->step();
            if (!row) return tl::unexpected(row.error());
            if (!*row) break;
            if (derived(names->columnText(0))) dropped.push_back(names->columnText(0));
        }
        names->reset();
        // SQLite refuses to change the schema table by DELETE unless this is on.
        if (auto done = db->execute("PRAGMA writable_schema = ON"); !done) return tl::unexpected(done.error());
        auto transaction = SqliteTransaction::begin(*db);
        if (!transaction) return tl::unexpected(transaction.error());
        // Matching on `tbl_name` removes the entries of a table's indexes along with its own, so
        // no index is left pointing at a table that is gone.
        auto remove = db->prepare("DELETE FROM \"sqlite_schema\" WHERE \"tbl_name\" = ?");
        if (!remove) return tl::unexpected(remove.error());
        for (const std::string& table : dropped) {
            remove->reset();
            remove->bind(0, table);
            if (auto done = remove->run(); !done) return tl::unexpected(done.error());
        }
        if (auto done = transaction->commit(); !done) return tl::unexpected(done.error());
        if (auto done = db->execute("PRAGMA writable_schema = OFF"); !done) return tl::unexpected(done.error());
    }
    // A new connection reads the schema without them; the rebuild leaves
    // their pages behind.
    auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readWrite);
    if (!db) return tl::unexpected(db.error());
    db->setBusyTimeout(ModelContainer::lockWait);
    if (auto done = db->execute("VACUUM"); !done) return tl::unexpected(done.error());
    auto again = checkWhole(*db);
    if (!again) return tl::unexpected(again.error());
    // The schema entries are already gone at this point, so an empty answer does not mean that the
    // file was left as it was.
    if (again->found()) return std::vector<std::string>{};
    return dropped;
}

} // namespace quillotte
