#include "DictationData/Model/StoreSalvage.h"

#include "DictationData/Model/SqlText.h"
#include "DictationData/Model/StoreFile.h"
#include "DictationData/Model/WriteAheadLog.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/Sqlite/SqliteTransaction.h"

#include "Platform/Log/Logger.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quillotte {

namespace {

const platform::Logger& salvageLog() {
    static const platform::Logger log("Store");
    return log;
}

// Keys past the last one read are probed one by one; a run of this many
// keys that give nothing goes on at the next key known to hold a row, or
// ends the search when none is.
constexpr std::int64_t probeRun = 10'000;

void copyColumn(const SqliteStatement& from, int column, SqliteStatement& to, int parameter) {
    using Type = SqliteStatement::ColumnType;
    switch (from.columnType(column)) {
    case Type::integer:
        to.bind(parameter, from.columnInteger(column));
        break;
    case Type::real:
        to.bind(parameter, from.columnReal(column));
        break;
    case Type::text:
        to.bind(parameter, from.columnText(column));
        break;
    case Type::blob: {
        const std::vector<std::uint8_t> bytes = from.columnBlob(column);
        to.bindBlob(parameter, bytes);
        break;
    }
    case Type::null:
        to.bindNull(parameter);
        break;
    }
}

struct TableCopy {
    std::int64_t rows = 0;
    std::int64_t unreadable = 0;
    bool uncounted = false;
};

// What a NOT NULL column holds when its cell read as nothing: the field's
// default, else the empty value of its type.
FieldValue standIn(const FieldDescription& field) {
    FieldValue value = field.defaultValue.make();
    if (!std::holds_alternative<std::monostate>(value)) return value;
    switch (field.type) {
    case ValueType::uuid:
        return Uuid::random();
    case ValueType::date:
        return Date{};
    case ValueType::real:
        return 0.0;
    case ValueType::string:
        return std::string();
    case ValueType::integer:
        return std::int64_t{0};
    case ValueType::boolean:
        return false;
    }
    return value;
}

// A row that breaks a rule of the new table (a NOT NULL column read as
// nothing, a value too big): that row, not the carry, fails.
bool isRowFailure(const SqliteError& error) {
    const int primary = error.primaryCode();
    return primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH || primary == SQLITE_TOOBIG ||
           primary == SQLITE_RANGE;
}

// The keys the table's indexes list, each index read as far as it reads.
// Every row has an entry in every index, so a row on a damaged page of the
// table is still known there. `complete` when one index read to its end;
// `confirmed` the keys every index that read to its end lists, which a
// cell changed in one index cannot make up; `listedWhole` the keys any of
// them lists (an index page whose cells were lost reads to its end too).
struct IndexedKeys {
    std::set<std::int64_t> keys;
    bool complete = false;
    std::set<std::int64_t> confirmed, listedWhole;
    std::vector<std::set<std::int64_t>> wholeLists; // each index that read to its end
};

IndexedKeys indexedKeys(SqliteDatabase& damaged, const EntitySchema& entity, std::int64_t& budget) {
    IndexedKeys found;
    std::vector<std::string> names;
    if (auto indexes = damaged.prepare("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?")) {
        indexes->bind(0, entity.name);
        for (auto row = indexes->step(); row && *row; row = indexes->step()) names.push_back(indexes->columnText(0));
        indexes->reset();
    }
    for (const std::string& index : names) {
        auto keyed = damaged.prepare(fmt::format("SELECT {} FROM {} INDEXED BY {}", SqlText::quoted(SqlText::keyColumn),
                                                 SqlText::quoted(entity.name), SqlText::quoted(index)));
        if (!keyed) continue;
        std::set<std::int64_t> listed;
        bool whole = false;
        while (budget-- > 0) {
            auto row = keyed->step();
            if (!row) break;
            if (!*row) {
                whole = true;
                break;
            }
            listed.insert(keyed->columnInteger(0));
        }
        keyed->reset();
        if (whole) {
            if (!found.complete)
                found.confirmed = listed;
            else
                std::erase_if(found.confirmed, [&](std::int64_t k) { return !listed.count(k); });
            found.complete = true;
            found.listedWhole.insert(listed.begin(), listed.end());
            found.wholeLists.push_back(listed);
        }
        found.keys.merge(listed);
    }
    return found;
}

// Whether a column's cell holds a value of the column's own kind. A cell
// read off a damaged page holds whatever the bytes there say.
bool holdsItsKind(const SqliteStatement& row, int column, const FieldDescription& field) {
    using Type = SqliteStatement::ColumnType;
    const Type type = row.columnType(column);
    if (type == Type::null) return field.isOptional;
    if (field.isRelationship()) return type == Type::integer;
    switch (field.type) {
    case ValueType::uuid:
        return type == Type::blob && row.columnBlob(column).size() == 16;
    case ValueType::date:
    case ValueType::real:
        return type == Type::real || type == Type::integer;
    case ValueType::string:
        return type == Type::text;
    case ValueType::integer:
    case ValueType::boolean:
        return type == Type::integer;
    }
    return false;
}

// What a row read off a possibly damaged page is: the row itself, a row
// whose columns with a fixed default read as nothing (carried with
// stand-ins), or no row at all: no key, a column of the wrong kind, or one
// whose value no default can stand in for (an identifier, a date) that read
// as nothing. A cell of a damaged page's garbage reads as key 0 with every
// column null.
enum class RowReading { whole, withStandIns, garbage };

RowReading readRow(const SqliteStatement& row, const std::vector<const FieldDescription*>& fields) {
    if (row.columnType(0) != SqliteStatement::ColumnType::integer || row.columnInteger(0) <= 0)
        return RowReading::garbage;
    RowReading reading = RowReading::whole;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const int column = static_cast<int>(f) + 1;
        if (holdsItsKind(row, column, *fields[f])) continue;
        if (!row.columnIsNull(column) || fields[f]->defaultValue.kind != DefaultValue::Kind::constant)
            return RowReading::garbage;
        reading = RowReading::withStandIns;
    }
    return reading;
}

// The bytes of the damaged file a page scan reads (its log folded in), and
// where each of its tables begins; read only once a table needs a scan.
struct PageScanSource {
    std::function<std::optional<std::string>()> load;
    std::map<std::string, std::uint32_t, std::less<>> roots;
    std::vector<std::pair<std::string_view, StorePageScan::Layout>> otherLayouts; // of every table of the store
    std::set<std::uint32_t> free;                                                 // the free list's pages
    std::optional<std::optional<std::string>> loaded;
    const std::string* bytes() {
        if (!loaded) {
            loaded = load ? load() : std::nullopt;
            if (*loaded) free = StorePageScan::pagesHeldElsewhere(**loaded, {});
        }
        return *loaded ? &**loaded : nullptr;
    }
};

void bindValue(SqliteStatement& to, int parameter, const StorePageScan::Value& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        to.bind(parameter, *integer);
    else if (const auto* real = std::get_if<double>(&value))
        to.bind(parameter, *real);
    else if (const auto* text = std::get_if<std::string>(&value))
        to.bind(parameter, *text);
    else if (const auto* blob = std::get_if<StorePageScan::Blob>(&value))
        to.bindBlob(parameter, blob->bytes);
    else
        to.bindNull(parameter);
}

// The rows of `entity` a scan of every table leaf page of the file finds
// that `taken` does not hold, handed to `carry` in key order as rows of a
// table in memory, so that they are judged as the rows that read are.
// Pages of the other tables' trees and of the free list are not read: a
// deleted row is not brought back.
tl::expected<std::int64_t, SqliteError>
carryScanned(PageScanSource& source, const EntitySchema& entity, const std::set<std::int64_t>& taken,
             const std::function<tl::expected<bool, SqliteError>(SqliteStatement&)>& carry) {
    const std::string* bytes = source.bytes();
    if (!bytes) return 0;
    std::vector<std::uint32_t> others;
    for (const auto& [name, root] : source.roots)
        if (name != entity.name) others.push_back(root);
    const StorePageScan::Layout layout = StoreSalvage::pageLayout(entity);
    std::set<std::uint32_t> held = StorePageScan::pagesHeldElsewhere(*bytes, others);
    // A page of this table's that damage moved into another table's tree
    // (pages swapped) holds rows of this table's columns and of none of
    // the others'.
    std::erase_if(held, [&](std::uint32_t page) {
        if (source.free.count(page) || !StorePageScan::leafFits(*bytes, page, layout)) return false;
        return std::none_of(source.otherLayouts.begin(), source.otherLayouts.end(), [&](const auto& other) {
            return other.first != entity.name && StorePageScan::leafFits(*bytes, page, other.second);
        });
    });
    const auto rows = StorePageScan::tableRows(*bytes, layout, held);
    auto memory = SqliteDatabase::open(":memory:");
    if (!memory) return tl::unexpected(memory.error());
    std::string columns = "c0", placeholders = "?";
    for (std::size_t c = 1; c < layout.size(); ++c) {
        columns += fmt::format(", c{}", c);
        placeholders += ", ?";
    }
    if (auto made = memory->execute(fmt::format("CREATE TABLE scanned ({})", columns)); !made)
        return tl::unexpected(made.error());
    auto insert = memory->prepare(fmt::format("INSERT INTO scanned VALUES ({})", placeholders));
    if (!insert) return tl::unexpected(insert.error());
    for (const StorePageScan::Row& row : rows) {
        if (taken.count(row.key)) continue;
        insert->reset();
        insert->clearBindings();
        for (std::size_t c = 0; c < row.columns.size(); ++c) bindValue(*insert, static_cast<int>(c), row.columns[c]);
        if (auto done = insert->run(); !done) return tl::unexpected(done.error());
    }
    auto read = memory->prepare(fmt::format("SELECT {} FROM scanned ORDER BY c0", columns));
    if (!read) return tl::unexpected(read.error());
    std::int64_t carried = 0;
    for (auto row = read->step(); row && *row; row = read->step()) {
        auto done = carry(*read);
        if (!done) return tl::unexpected(done.error());
        carried += *done;
    }
    read->reset();
    if (carried > 0)
        salvageLog().notice("found %{public}ld rows of %{public}s that its tree no longer leads to by reading every "
                            "page of the file",
                            static_cast<long>(carried), std::string(entity.name));
    return carried;
}

// Copies the rows of one table that read, in key order, around damaged
// pages. The cursor only moves forward and each key is taken once, so a
// damaged page that hands back rows out of order, or the same cell again
// and again, cannot make it go round; every step counts against a budget
// set by the file's size. A row whose key or identifying columns did not
// read is no row and is not counted; a key an index lists whose row does
// not read is counted as lost.
tl::expected<TableCopy, SqliteError> copyTable(SqliteDatabase& damaged, SqliteDatabase& fresh,
                                               const EntitySchema& entity, std::int64_t budget,
                                               PageScanSource& scanSource, bool walkable) {
    std::string columns = SqlText::quoted(SqlText::keyColumn), placeholders = "?";
    std::vector<const FieldDescription*> fields;
    for (const FieldDescription& field : entity.metadata.fields) {
        if (!SqlText::hasColumn(field)) continue;
        columns += ", " + SqlText::quoted(field.name);
        placeholders += ", ?";
        fields.push_back(&field);
    }
    const std::string table = SqlText::quoted(entity.name);
    const std::string key = SqlText::quoted(SqlText::keyColumn);
    auto insert = fresh.prepare(fmt::format("INSERT INTO {} ({}) VALUES ({})", table, columns, placeholders));
    if (!insert) return tl::unexpected(insert.error());
    TableCopy copy;
    std::set<std::int64_t> taken, lost;
    // Carries the row the statement stands on; false when it is no row.
    auto carry = [&](SqliteStatement& row) -> tl::expected<bool, SqliteError> {
        const RowReading reading = readRow(row, fields);
        if (reading == RowReading::garbage) return false;
        const std::int64_t rowKey = row.columnInteger(0);
        insert->reset();
        insert->clearBindings();
        for (int c = 0; c < row.columnCount(); ++c) copyColumn(row, c, *insert, c);
        if (reading == RowReading::withStandIns)
            for (std::size_t f = 0; f < fields.size(); ++f)
                if (row.columnIsNull(static_cast<int>(f) + 1) && !fields[f]->isOptional)
                    SqlText::bind(*insert, static_cast<int>(f) + 1, standIn(*fields[f]));
        auto done = insert->run();
        if (!done && isRowFailure(done.error())) {
            lost.insert(rowKey);
            return false;
        }
        if (!done) return tl::unexpected(done.error());
        taken.insert(rowKey);
        lost.erase(rowKey);
        ++copy.rows;
        return true;
    };
    auto after = damaged.prepare(fmt::format("SELECT {} FROM {} WHERE {} > ? ORDER BY {}", columns, table, key, key));
    auto at = damaged.prepare(fmt::format("SELECT {} FROM {} WHERE {} = ?", columns, table, key));
    // The first pass walks the table's pages in order without searching
    // them: a search inside a page whose cells are damaged can miss the
    // cells that still read.
    auto walk = damaged.prepare(fmt::format("SELECT {} FROM {}", columns, table));
    // A table whose tree does not lead to its rows: they are looked for on
    // every page, and nothing says how many there were.
    if (!walkable || !after || !at || !walk) {
        auto scanned = carryScanned(scanSource, entity, taken, carry);
        if (!scanned) return tl::unexpected(scanned.error());
        copy.uncounted = true;
        return copy;
    }
    const IndexedKeys indexed = indexedKeys(damaged, entity, budget);
    // Keys to probe past damage: those the indexes list, and the largest the
    // table gives (a damaged page can make that read as 0, or as nothing).
    std::set<std::int64_t> candidates = indexed.keys;
    std::optional<std::int64_t> tableLargest;
    if (auto found = damaged.queryInteger(fmt::format("SELECT max({}) FROM {}", key, table)); found && *found > 0) {
        tableLargest = *found;
        candidates.insert(*found);
    }
    // 0 when nothing says where the table ends.
    const std::int64_t largest = candidates.empty() ? 0 : *candidates.rbegin();

    std::int64_t last = 0; // keys start at 1
    bool scanning = true;
    bool metDamage = false; // a read failed, or a cell was no row in its place
    for (bool first = true; scanning && budget > 0; first = false) {
        SqliteStatement& scan = first ? *walk : *after;
        scan.reset();
        if (!first) scan.bind(0, last);
        while (budget-- > 0) {
            auto row = scan.step();
            if (!row) { // a damaged page: probe past it below
                metDamage = true;
                break;
            }
            if (!*row) {
                scanning = false;
                break;
            }
            const std::int64_t rowKey = scan.columnInteger(0);
            // Out of order or taken already: a damaged page's cells.
            if (rowKey <= last || taken.count(rowKey)) {
                metDamage = true;
                continue;
            }
            auto carried = carry(scan);
            if (!carried) return tl::unexpected(carried.error());
            if (*carried)
                last = rowKey;
            else if (rowKey > 0 && rowKey <= largest)
                lost.insert(rowKey); // a row in its place that does not read whole
            metDamage = metDamage || !*carried;
        }
        if (!scanning || budget <= 0) break;
        // Past the damage, key by key, to the next row that reads. A long
        // run of keys that give nothing goes on at the next key an index
        // lists; without one (a file cut short) it ends the search, and how
        // many rows were lost is not known.
        bool resumed = false;
        std::int64_t failed = 0, sinceRead = 0;
        std::vector<std::int64_t> missed;
        for (std::int64_t k = last + 1; !resumed && budget-- > 0 && k < std::numeric_limits<std::int64_t>::max();
             ++k, ++sinceRead) {
            if (sinceRead >= probeRun) {
                auto next = candidates.lower_bound(k);
                if (next == candidates.end()) break;
                k = *next;
                sinceRead = 0;
            }
            if (largest > 0 ? k > largest : sinceRead >= probeRun) break;
            at->reset();
            at->bind(0, k);
            auto row = at->step();
            if (!row) {
                ++failed;
                missed.push_back(k);
                continue;
            }
            if (!*row) continue;
            auto carried = carry(*at);
            if (!carried) return tl::unexpected(carried.error());
            if (!*carried) {
                missed.push_back(k);
                continue;
            }
            last = k;
            resumed = true;
        }
        // Keys that failed before the next row that reads were rows; past
        // the last one (a file cut short) nothing says how many there were.
        if (indexed.complete || resumed || (tableLargest && last < *tableLargest))
            lost.insert(missed.begin(), missed.end());
        else if (failed > 0)
            copy.uncounted = true;
        scanning = resumed;
    }
    // A table that read through from its first row to its last without a
    // fault says itself which rows it holds: a key an index lists that it
    // does not hold is the index's damage (a page of another index in its
    // place), no row that was lost; unless two indexes that read whole list
    // it. One damaged index page does not put a key in two indexes, and a
    // leaf whose cell count lost some of its cells reads through too.
    const bool readThrough = !metDamage && !scanning && lost.empty();
    // Rows the indexes list that the scan did not reach (a damaged page made
    // it skip ahead), each looked up once. A key that only some of the
    // indexes that read whole list counts as a row up to the largest key
    // the table holds; past that it may be a changed index cell's.
    const std::int64_t highest = std::max(tableLargest.value_or(0), taken.empty() ? 0 : *taken.rbegin());
    bool unheld = false; // an index lists a key the table does not hold
    for (std::int64_t k : indexed.keys) {
        if (k <= 0 || taken.count(k) || budget-- <= 0) continue;
        at->reset();
        at->bind(0, k);
        auto row = at->step();
        if (!row) {
            lost.insert(k);
            continue;
        }
        // No row under that key: a row whose cell the table's page no
        // longer points at, when the indexes that read whole say so (above);
        // else an entry of a damaged index page, or of the table's own, when
        // its tree begins on another table's page.
        if (!*row) {
            unheld = true;
            const auto listings = std::count_if(indexed.wholeLists.begin(), indexed.wholeLists.end(),
                                                [&](const auto& listed) { return listed.count(k) > 0; });
            if ((!readThrough && (indexed.confirmed.count(k) || (indexed.listedWhole.count(k) && k <= highest))) ||
                listings >= 2)
                lost.insert(k);
            continue;
        }
        auto carried = carry(*at);
        if (!carried) return tl::unexpected(carried.error());
        if (!*carried) lost.insert(k);
    }
    // Past damage, the rows on leaf pages the tree no longer leads to; and
    // where the table read through but its indexes list rows it does not
    // hold, the rows its tree may no longer lead to at all.
    if (metDamage || !lost.empty() || unheld) {
        auto scanned = carryScanned(scanSource, entity, taken, carry);
        if (!scanned) return tl::unexpected(scanned.error());
    }
    walk->reset();
    after->reset();
    at->reset();
    // The indexes name every row, so what they list and did not read is
    // what was lost; without them only the keys that failed to read count.
    for (std::int64_t k : lost)
        if (!taken.count(k) && (!indexed.complete || indexed.keys.count(k))) ++copy.unreadable;
    // Past damage, only an index that read to its end and lists every row
    // carried says how many rows there were; without one, more may have
    // been lost than the keys that failed to read.
    const bool vouched = std::any_of(indexed.wholeLists.begin(), indexed.wholeLists.end(), [&](const auto& listed) {
        return std::includes(listed.begin(), listed.end(), taken.begin(), taken.end());
    });
    if ((metDamage || !lost.empty()) && !vouched) copy.uncounted = true;
    if (budget <= 0) {
        copy.uncounted = true;
        salvageLog().error("gave up reading %{public}s past its damage: the reads this file allows are used up",
                           std::string(entity.name));
    }
    return copy;
}

std::uint32_t bigEndian(const char* p, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(p[i]);
    return value;
}

void putBigEndian32(char* p, std::uint32_t value) {
    for (int i = 3; i >= 0; --i, value >>= 8) p[i] = static_cast<char>(value & 0xff);
}

// Whether the file's own schema still names every table of the configuration.
bool namesEveryTable(SqliteDatabase& db, const ModelConfiguration& configuration) {
    auto named = db.prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?");
    if (!named) return false;
    for (const EntitySchema* entity : configuration.schema.entities) {
        named->reset();
        named->bind(0, entity->name);
        auto row = named->step();
        if (!row || !*row || named->columnInteger(0) == 0) return false;
    }
    return true;
}

// The statements a new store of this configuration keeps in its schema,
// keyed by kind and name.
using SchemaText = std::map<std::pair<std::string, std::string>, std::string>;

SchemaText ourSchemaText(const ModelConfiguration& configuration) {
    SchemaText text;
    auto db = SqliteDatabase::open(":memory:");
    if (!db) return text;
    for (const std::string& statement : StoreFile::creationStatements(configuration, "main"))
        if (!db->execute(statement)) return {};
    auto rows = db->prepare("SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL");
    if (!rows) return {};
    for (auto row = rows->step(); row && *row; row = rows->step())
        text[{rows->columnText(0), rows->columnText(1)}] = rows->columnText(2);
    return text;
}

// The entries of the file's schema named as ours whose text is not ours:
// the same tables and indexes with a damaged byte in their statements. A
// file whose metadata names another schema version is no store of this
// layout, and is read as it says.
std::vector<std::pair<std::string, std::string>> schemaTextNotOurs(SqliteDatabase& db, const SchemaText& ours,
                                                                   const ModelConfiguration& configuration) {
    std::vector<std::pair<std::string, std::string>> differing;
    if (auto stored = db.prepare(fmt::format("SELECT \"key\", \"value\" FROM {} WHERE \"key\" = 'schemaVersion'",
                                             SqlText::quoted(StoreFile::metadataTable)))) {
        // A row whose key is not the one asked for is another table's, read
        // through a damaged page: it names no version.
        using Type = SqliteStatement::ColumnType;
        if (auto row = stored->step();
            row && *row && stored->columnType(0) == Type::text && stored->columnText(0) == "schemaVersion" &&
            stored->columnType(1) == Type::text && stored->columnText(1) != configuration.schema.version.text())
            return differing;
        stored->reset();
    }
    auto entry = db.prepare("SELECT sql FROM sqlite_schema WHERE type = ? AND name = ?");
    if (!entry) return differing;
    for (const auto& [kindAndName, text] : ours) {
        entry->reset();
        entry->bind(0, kindAndName.first);
        entry->bind(1, kindAndName.second);
        auto row = entry->step();
        if (row && *row && (entry->columnType(0) != SqliteStatement::ColumnType::text || entry->columnText(0) != text))
            differing.push_back(kindAndName);
    }
    entry->reset();
    return differing;
}

// Opens a writable copy with the statements of its tables and indexes read
// as this build writes them, where the copy's own text differs. Rows are
// laid out by the columns' order, which a store of this layout shares with
// this build, so each cell is read as the column this build knows in its
// place; the pages each entry begins on are the copy's own.
tl::expected<SqliteDatabase, SqliteError> openWithOurSchemaText(const std::filesystem::path& copy,
                                                                const ModelConfiguration& configuration) {
    {
        auto db = SqliteDatabase::open(copy.string(), SqliteDatabase::Mode::readWrite);
        if (!db) return db;
        // A statement that no longer parses keeps the schema from loading
        // unless SQLite is told to let it be.
        if (auto done = db->execute("PRAGMA writable_schema = ON"); !done) return tl::unexpected(done.error());
        const SchemaText ours = ourSchemaText(configuration);
        const auto differing = schemaTextNotOurs(*db, ours, configuration);
        if (differing.empty()) {
            if (auto done = db->execute("PRAGMA writable_schema = OFF"); !done) return tl::unexpected(done.error());
            return db;
        }
        auto rewrite = db->prepare("UPDATE sqlite_schema SET sql = ? WHERE type = ? AND name = ?");
        if (!rewrite) return tl::unexpected(rewrite.error());
        for (const auto& kindAndName : differing) {
            rewrite->reset();
            rewrite->bind(0, ours.at(kindAndName));
            rewrite->bind(1, kindAndName.first);
            rewrite->bind(2, kindAndName.second);
            if (auto done = rewrite->run(); !done) return tl::unexpected(done.error());
            salvageLog().notice("the schema's text of %{public}s %{public}s did not read as written; read it by "
                                "this build's",
                                kindAndName.first, kindAndName.second);
        }
    }
    // Opened again, the schema is read anew.
    return SqliteDatabase::open(copy.string(), SqliteDatabase::Mode::readWrite);
}

// Files made beside the one set aside while it is read, gone afterwards.
struct ScratchFiles {
    std::vector<std::filesystem::path> paths;
    ~ScratchFiles() {
        std::error_code ec;
        for (const auto& path : paths)
            for (std::string_view suffix : {"", "-journal", "-wal", "-shm"})
                std::filesystem::remove(path.string() + std::string(suffix), ec);
    }
};

// Where a table begins, when the page there is a table page at all.
std::optional<std::int64_t> tableRoot(SqliteDatabase& db, std::string_view name, const std::filesystem::path& file,
                                      std::uint32_t pageSize) {
    auto root = db.prepare("SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = ?");
    if (!root) return std::nullopt;
    root->bind(0, name);
    auto row = root->step();
    if (!row || !*row) return std::nullopt;
    const std::int64_t page = root->columnInteger(0);
    root->reset();
    std::ifstream in(file, std::ios::binary);
    char kind = 0;
    if (page < 2 || !in.seekg(static_cast<std::streamoff>(page - 1) * pageSize) || !in.get(kind)) return std::nullopt;
    if (kind != 0x05 && kind != 0x0d) return std::nullopt;
    return page;
}

// A copy of the damaged file that reads, when one can be made: first the
// file as it is with its log (a file set aside at open has no index for its
// log, which a read-only connection cannot make). Then a copy without its
// log, the log's committed frames that check written into it, mended a step
// at a time until its schema names every table: its header written anew
// from the one a new store of this configuration begins with; then its
// whole first page, the root of the schema; then every page of that new
// store's schema. Tables are made in one order on a file's next pages and
// never move, so the rest of the file is still where those pages point.
// Tables whose page is no table page there are left out of `tables`.
struct Readable {
    SqliteDatabase db;
    std::vector<std::string> tables;
};

// The pages of the b-tree rooted at `page`, the root first.
void treePages(const std::string& file, std::uint32_t pageSize, std::uint32_t page, std::vector<std::uint32_t>& pages,
               int depth = 0) {
    const std::size_t base = std::size_t(page - 1) * pageSize, header = base + (page == 1 ? 100 : 0);
    if (page == 0 || header + 12 > file.size() || depth > 8 ||
        std::find(pages.begin(), pages.end(), page) != pages.end())
        return;
    pages.push_back(page);
    if (file[header] != 0x05) return;
    const std::uint32_t cells = bigEndian(&file[header + 3], 2);
    for (std::uint32_t c = 0; c < cells && header + 12 + 2 * c + 2 <= file.size(); ++c) {
        const std::size_t cell = base + bigEndian(&file[header + 12 + 2 * c], 2);
        if (cell + 4 <= file.size()) treePages(file, pageSize, bigEndian(&file[cell], 4), pages, depth + 1);
    }
    treePages(file, pageSize, bigEndian(&file[header + 8], 4), pages, depth + 1);
}

std::optional<Readable> readableCopy(const std::filesystem::path& damaged, const ModelConfiguration& configuration,
                                     std::int64_t version, ScratchFiles& scratch) {
    std::error_code ec;
    const std::filesystem::path copy = damaged.string() + ".reading";
    scratch.paths.push_back(copy);
    const auto pageSizeOf = [](const std::filesystem::path& file) -> std::uint32_t {
        std::array<char, 100> header{};
        std::ifstream in(file, std::ios::binary);
        if (!in.read(header.data(), header.size())) return 0;
        std::uint32_t size = bigEndian(&header[16], 2);
        if (size == 1) size = 65536;
        return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 ? size : 4096;
    };
    std::uint32_t pageSize = pageSizeOf(damaged);
    if (pageSize == 0) return std::nullopt;
    auto readTables = [&](SqliteDatabase& db) {
        std::vector<std::string> tables;
        for (const EntitySchema* entity : configuration.schema.entities)
            if (tableRoot(db, entity->name, copy, pageSize)) tables.emplace_back(entity->name);
        return tables;
    };
    auto attempt = [&]() -> std::optional<Readable> {
        for (std::string_view suffix : {"-wal", "-shm", "-journal"})
            std::filesystem::remove(copy.string() + std::string(suffix), ec);
        auto db = openWithOurSchemaText(copy, configuration);
        if (!db || !namesEveryTable(*db, configuration)) return std::nullopt;
        auto tables = readTables(*db);
        return Readable{std::move(*db), std::move(tables)};
    };

    const std::filesystem::path log = damaged.string() + "-wal";
    const bool hasLog = std::filesystem::exists(log, ec) && std::filesystem::file_size(log, ec) > 0;
    if (hasLog && !WriteAheadLog::isDamaged(log)) {
        std::filesystem::copy_file(damaged, copy, std::filesystem::copy_options::overwrite_existing, ec);
        std::filesystem::copy_file(log, copy.string() + "-wal", std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (auto db = openWithOurSchemaText(copy, configuration); db && namesEveryTable(*db, configuration)) {
            auto tables = readTables(*db);
            return Readable{std::move(*db), std::move(tables)};
        }
    }
    for (std::string_view suffix : {"-wal", "-shm"}) std::filesystem::remove(copy.string() + std::string(suffix), ec);
    std::filesystem::copy_file(damaged, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return std::nullopt;
    if (hasLog && WriteAheadLog::playBack(log, copy)) {
        salvageLog().notice("wrote the transactions that still read of the log of %{public}s into a copy",
                            damaged.string());
        pageSize = pageSizeOf(copy);
    }
    const auto size = std::filesystem::file_size(copy, ec);
    if (ec || size < 2u * pageSize) return std::nullopt;

    // Read without a log.
    {
        std::fstream out(copy, std::ios::binary | std::ios::in | std::ios::out);
        const char legacy[2] = {1, 1};
        if (!out.seekp(18) || !out.write(legacy, 2)) return std::nullopt;
    }
    if (auto readable = attempt()) return readable;

    // A new store of this configuration, at the same page size.
    const std::filesystem::path model = damaged.string() + ".schema";
    scratch.paths.push_back(model);
    {
        std::filesystem::remove(model, ec);
        auto db = SqliteDatabase::open(model.string());
        if (!db || !db->execute(fmt::format("PRAGMA page_size = {}", pageSize))) return std::nullopt;
        auto transaction = SqliteTransaction::begin(*db);
        if (!transaction) return std::nullopt;
        for (const std::string& statement : StoreFile::creationStatements(configuration, "main"))
            if (!db->execute(statement)) return std::nullopt;
        if (!transaction->commit()) return std::nullopt;
    }
    const std::string modelBytes = [&] {
        std::ifstream in(model, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    if (modelBytes.size() < pageSize) return std::nullopt;
    // Its header, describing every page of the damaged file; its free list
    // is not trusted, so left out.
    std::string header = modelBytes.substr(0, 100);
    putBigEndian32(&header[24], 1); // change counter
    putBigEndian32(&header[28], static_cast<std::uint32_t>(size / pageSize));
    putBigEndian32(&header[32], 0); // free list trunk
    putBigEndian32(&header[36], 0); // free list length
    putBigEndian32(&header[60], static_cast<std::uint32_t>(version));
    putBigEndian32(&header[92], 1); // the size above holds for this change
    const auto writeAt = [&](std::size_t offset, const char* bytes, std::size_t count) {
        std::fstream out(copy, std::ios::binary | std::ios::in | std::ios::out);
        return out.seekp(static_cast<std::streamoff>(offset)) && out.write(bytes, static_cast<std::streamsize>(count));
    };
    if (!writeAt(0, header.data(), header.size())) return std::nullopt;
    if (auto readable = attempt()) {
        salvageLog().notice("the header of %{public}s did not read; read it with a new store's", damaged.string());
        return readable;
    }
    std::string firstPage = modelBytes.substr(0, pageSize);
    firstPage.replace(0, header.size(), header);
    if (!writeAt(0, firstPage.data(), firstPage.size())) return std::nullopt;
    if (auto readable = attempt()) {
        salvageLog().notice("the schema of %{public}s did not read; read it with a new store's first page",
                            damaged.string());
        return readable;
    }
    std::vector<std::uint32_t> schemaPages;
    treePages(modelBytes, pageSize, 1, schemaPages);
    for (std::uint32_t page : schemaPages)
        if (page > 1 && std::size_t(page) * pageSize <= modelBytes.size() &&
            !writeAt(std::size_t(page - 1) * pageSize, &modelBytes[std::size_t(page - 1) * pageSize], pageSize))
            return std::nullopt;
    // Schema pages past the end of a file cut short make it longer: whole
    // pages, all of which the header counts.
    const auto grown = std::filesystem::file_size(copy, ec);
    if (ec) return std::nullopt;
    const std::uintmax_t pages = (grown + pageSize - 1) / pageSize;
    std::filesystem::resize_file(copy, pages * pageSize, ec);
    putBigEndian32(&header[28], static_cast<std::uint32_t>(pages));
    if (ec || !writeAt(0, header.data(), header.size())) return std::nullopt;
    auto db = openWithOurSchemaText(copy, configuration);
    if (!db) return std::nullopt;
    auto tables = readTables(*db);
    if (tables.empty()) return std::nullopt;
    salvageLog().notice("the schema of %{public}s did not read; read it with a new store's schema pages",
                        damaged.string());
    return Readable{std::move(*db), std::move(tables)};
}

} // namespace

StorePageScan::Layout StoreSalvage::pageLayout(const EntitySchema& entity) {
    using Kinds = StorePageScan::Kinds;
    StorePageScan::Layout layout{Kinds::null}; // the key, kept as the row's own key
    for (const FieldDescription& field : entity.metadata.fields) {
        if (!SqlText::hasColumn(field)) continue;
        std::uint8_t kinds = 0;
        if (field.isRelationship()) {
            kinds = Kinds::integer;
        } else {
            switch (field.type) {
            case ValueType::uuid:
                kinds = Kinds::blob;
                break;
            case ValueType::date:
            case ValueType::real:
                kinds = Kinds::real | Kinds::integer;
                break;
            case ValueType::string:
                kinds = Kinds::text;
                break;
            case ValueType::integer:
            case ValueType::boolean:
                kinds = Kinds::integer;
                break;
            }
        }
        // A column with a fixed default is carried with it when it holds nothing.
        if (field.isOptional || field.defaultValue.kind == DefaultValue::Kind::constant) kinds |= Kinds::null;
        layout.push_back(kinds);
    }
    return layout;
}

bool StoreSalvage::isDamaged(const std::filesystem::path& file) {
    auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readOnly);
    if (!db) return db.error().isDamage();
    auto verdict = db->queryText("PRAGMA integrity_check(1)");
    if (!verdict) return verdict.error().isDamage();
    return *verdict != "ok";
}

tl::expected<StoreSalvage::Salvaged, SqliteError> StoreSalvage::carryRows(const std::filesystem::path& damaged,
                                                                         SqliteDatabase& fresh,
                                                                         const ModelConfiguration& configuration,
                                                                         std::int64_t version) {
    Salvaged salvaged;
    ScratchFiles scratch;
    // The file set aside is only read; its log is left as it is. SQLite
    // would drop what a damaged log holds past the damage.
    std::optional<SqliteDatabase> source;
    std::vector<std::string> readable;
    bool direct = false;
    if (WriteAheadLog::isDamaged(damaged.string() + "-wal")) {
        if (auto copy = readableCopy(damaged, configuration, version, scratch)) {
            source = std::move(copy->db);
            readable = std::move(copy->tables);
        }
    } else if (auto db = SqliteDatabase::open(damaged.string(), SqliteDatabase::Mode::readOnly);
               db && namesEveryTable(*db, configuration) &&
               schemaTextNotOurs(*db, ourSchemaText(configuration), configuration).empty()) {
        source = std::move(*db);
        direct = true;
        for (const EntitySchema* entity : configuration.schema.entities) readable.emplace_back(entity->name);
    } else if (auto copy = readableCopy(damaged, configuration, version, scratch)) {
        source = std::move(copy->db);
        readable = std::move(copy->tables);
    }
    if (!source) return salvaged;
    salvaged.read = true;

    PageScanSource scanSource;
    if (auto roots = source->prepare("SELECT name, rootpage FROM sqlite_schema WHERE type = 'table'")) {
        for (auto row = roots->step(); row && *row; row = roots->step())
            if (const std::int64_t root = roots->columnInteger(1); root > 0 && root <= 0xffffffff)
                scanSource.roots[roots->columnText(0)] = static_cast<std::uint32_t>(root);
        roots->reset();
    }
    for (const EntitySchema* entity : configuration.schema.entities)
        scanSource.otherLayouts.emplace_back(entity->name, StoreSalvage::pageLayout(*entity));
    scanSource.load = [&]() -> std::optional<std::string> {
        const auto read = [](const std::filesystem::path& file) {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        // The file's own pages, what its log committed written in: not the
        // copy the tables were read from, whose pages a mend may have
        // overwritten with a new store's schema pages (a leaf of the schema
        // swapped with a table's leaf puts that leaf where they go).
        std::error_code ec;
        const std::filesystem::path log = damaged.string() + "-wal";
        std::string bytes;
        if (std::filesystem::exists(log, ec) && std::filesystem::file_size(log, ec) > 0) {
            const std::filesystem::path copy = damaged.string() + ".scan";
            scratch.paths.push_back(copy);
            std::filesystem::copy_file(damaged, copy, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) return std::nullopt;
            WriteAheadLog::playBack(log, copy);
            bytes = read(copy);
        } else {
            bytes = read(damaged);
        }
        // The page size the copy was read by, when the file's own header
        // names another or none.
        if (!direct) {
            std::string mended(100, '\0');
            std::ifstream in(damaged.string() + ".reading", std::ios::binary);
            if (in.read(mended.data(), 100) && bytes.size() >= 100 &&
                StorePageScan::pageSize(mended) != StorePageScan::pageSize(bytes))
                bytes.replace(0, 100, mended);
        }
        return bytes;
    };

    // No table holds more cells than its file has room for, nor needs more
    // probes past its damage than a few runs of them.
    std::error_code ec;
    std::int64_t budget = 4 * probeRun;
    for (std::string_view suffix : {"", "-wal"})
        if (const auto size = std::filesystem::file_size(damaged.string() + std::string(suffix), ec); !ec)
            budget += static_cast<std::int64_t>(size / 4);

    auto transaction = SqliteTransaction::begin(fresh);
    if (!transaction) return tl::unexpected(transaction.error());
    std::vector<std::string> remadeLost; // the tables made again whose rows did not all read
    for (const EntitySchema* entity : configuration.schema.entities) {
        const bool walkable = std::find(readable.begin(), readable.end(), entity->name) != readable.end();
        auto copied = copyTable(*source, fresh, *entity, budget, scanSource, walkable);
        if (!copied) return tl::unexpected(copied.error());
        salvaged.carried.rows += copied->rows;
        const auto& remade = configuration.remadeEntities;
        if (std::find(remade.begin(), remade.end(), entity->name) != remade.end()) {
            salvaged.carried.remade += copied->unreadable;
            salvaged.carried.remadeUncounted = salvaged.carried.remadeUncounted || copied->uncounted;
            if (copied->unreadable > 0 || copied->uncounted) remadeLost.emplace_back(entity->name);
            continue;
        }
        salvaged.carried.unreadable += copied->unreadable;
        salvaged.carried.uncounted = salvaged.carried.uncounted || copied->uncounted;
    }
    // The store keeps the identifier it had, when that still reads.
    if (auto found = source->prepare(fmt::format("SELECT \"value\" FROM {} WHERE \"key\" = 'storeIdentifier'",
                                                 SqlText::quoted(StoreFile::metadataTable)));
        found) {
        if (auto row = found->step(); row && *row) salvaged.identifier = Uuid::fromString(found->columnText(0));
        found->reset();
    }
    if (salvaged.identifier) {
        auto write = fresh.prepare(fmt::format("UPDATE {} SET \"value\" = ? WHERE \"key\" = 'storeIdentifier'",
                                               SqlText::quoted(StoreFile::metadataTable)));
        if (!write) return tl::unexpected(write.error());
        write->bind(0, salvaged.identifier->string());
        if (auto done = write->run(); !done) return tl::unexpected(done.error());
    }
    if (auto done = transaction->commit(); !done) return tl::unexpected(done.error());
    std::string remadeText;
    if (!remadeLost.empty()) {
        std::string tables;
        for (const std::string& name : remadeLost) tables += (tables.empty() ? "" : ", ") + name;
        remadeText = salvaged.carried.remadeUncounted
                         ? fmt::format("; the rows of {} that did not read are made again from the other data", tables)
                         : fmt::format("; {} of {} did not read and {} made again from the other data",
                                       salvaged.carried.remade, tables, salvaged.carried.remade == 1 ? "is" : "are");
    }
    salvageLog().error("store %{public}s was damaged; carried %{public}ld rows into a new store, %{public}ld could "
                       "not be read%{public}s%{public}s",
                       damaged.string(), static_cast<long>(salvaged.carried.rows),
                       static_cast<long>(salvaged.carried.unreadable),
                       salvaged.carried.uncounted ? std::string(", and more were lost") : std::string(), remadeText);
    return salvaged;
}

tl::expected<std::optional<StoreRecovery>, ModelError>
StoreSalvage::repairIfDamaged(const std::filesystem::path& file, const ModelConfiguration& configuration,
                              std::int64_t version, const Uuid& identifier, Check check) {
    if (check == Check::whenDamaged && !isDamaged(file)) return std::optional<StoreRecovery>{};
    auto recovery = StoreFile::moveAside(file, configuration, StoreRecovery::Reason::damaged);
    if (!recovery) return tl::unexpected(recovery.error());

    auto unavailable = [&](const SqliteError& error, std::string_view what) {
        return tl::unexpected(ModelError::sqlite(ModelError::Kind::storeUnavailable, error, what));
    };
    auto fresh = SqliteDatabase::open(file.string());
    if (!fresh) return unavailable(fresh.error(), "A new store could not be made");
    if (auto made = StoreFile::make(*fresh, configuration, version, identifier); !made)
        return unavailable(made.error(), "A new store could not be made");
    auto carried = carryRows(recovery->movedTo, *fresh, configuration, version);
    if (!carried) return unavailable(carried.error(), "The rows could not be carried over");
    // A file that did not read at all is said as such, not as one carried.
    if (carried->read || carried->carried != StoreRecovery::Carried{}) recovery->carried = carried->carried;
    return std::optional<StoreRecovery>(std::move(*recovery));
}

} // namespace quillotte
