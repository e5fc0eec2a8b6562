#include "DictationData/Model/StoreFile.h"

#include "DictationCore/Calendar/UtcStamp.h"
#include "DictationData/Model/SqlText.h"
#include "DictationData/Model/StoreSalvage.h"
#include "DictationData/Model/WriteAheadLog.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/Sqlite/SqliteTransaction.h"

#include "Platform/Log/Logger.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace quillotte {

namespace {

using StoreFile::metadataTable;

const platform::Logger& storeLog() {
    static const platform::Logger log("Store");
    return log;
}

// How far past this build's version a stored version may lie and still be
// a newer build's.
constexpr std::int64_t furthestNewerVersion = 1000;

// Why a store must be moved aside, or the error that stops opening it.
using Problem = std::variant<StoreRecovery::Reason, ModelError>;

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool nonEmptyFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
}

std::filesystem::path sibling(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

// What the first page says before SQLite is asked: not SQLite at all, or
// shorter than the database it describes. The database size in the header
// counts only when it is marked valid, and only when no write-ahead log is
// waiting to be played back (a checkpoint cut short leaves the file short
// until the log completes it).
std::optional<StoreRecovery::Reason> inspectHeader(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return std::nullopt; // an empty file is a new database
    std::array<unsigned char, 100> header{};
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt; // unreadable: SQLite's open reports it
        in.read(reinterpret_cast<char*>(header.data()), header.size());
        if (in.gcount() < static_cast<std::streamsize>(header.size())) return StoreRecovery::Reason::notADatabase;
    }
    static constexpr char magic[] = "SQLite format 3";
    if (std::memcmp(header.data(), magic, sizeof magic) != 0) return StoreRecovery::Reason::notADatabase;
    std::uint32_t pageSize = (std::uint32_t{header[16]} << 8) | header[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return StoreRecovery::Reason::damaged;
    // Fields SQLite refuses the file over ("file is not a database",
    // "unsupported file format"): the file's read and write versions, the
    // payload fractions and the schema format. Every page may still be
    // whole. A database that never held a table has neither a schema format
    // nor an encoding yet (0). A log's copy of the first page, when there is
    // one, is what SQLite reads past the two versions.
    const auto outOf = [](unsigned char value, unsigned char low, unsigned char high) {
        return value < low || value > high;
    };
    if (outOf(header[18], 1, 2) || outOf(header[19], 1, 2)) return StoreRecovery::Reason::damaged;
    if (nonEmptyFile(sibling(file, "-wal"))) return std::nullopt;
    if (header[21] != 64 || header[22] != 32 || header[23] != 32) return StoreRecovery::Reason::damaged;
    if (bigEndian32(&header[44]) > 4) return StoreRecovery::Reason::damaged;
    // This program writes UTF-8 only; SQLite would read every text of the
    // file in another encoding, this program's own name for the store among
    // them, so the file is read again with a header of ours.
    if (bigEndian32(&header[56]) > 1) return StoreRecovery::Reason::damaged;
    const std::uint32_t changeCounter = bigEndian32(&header[24]);
    const std::uint32_t pages = bigEndian32(&header[28]);
    const std::uint32_t validFor = bigEndian32(&header[92]);
    if (pages != 0 && changeCounter == validFor && !nonEmptyFile(sibling(file, "-wal")) &&
        static_cast<std::uintmax_t>(pages) * pageSize > size)
        return StoreRecovery::Reason::damaged;
    // A free list that begins past the file's end, or holds more pages than
    // the file: the next page SQLite takes from it is not one (the first
    // write fails as damage). The free pages cannot be told from the others,
    // so the file is carried into a new one.
    const std::uintmax_t filePages = size / pageSize;
    if (bigEndian32(&header[32]) > filePages || bigEndian32(&header[36]) > filePages)
        return StoreRecovery::Reason::damaged;
    return std::nullopt;
}

// A header field SQLite reads the file by without refusing it, but which
// this program never writes anything but one value into.
struct HeaderField {
    const char* name;
    std::size_t offset;
    std::size_t width;
    std::uint32_t value; // what this program writes
};

// clang-format off
constexpr HeaderField mendedFields[] = {
    // Bytes kept at the end of each page: SQLite would read every cell short of them.
    {"reserved bytes per page",        20, 1, 0},
    // The cache each connection takes by default: any number up to the whole file.
    {"default cache size",             48, 4, 0},
    // A store without auto-vacuum: SQLite would take page 2 for a pointer map and write into it.
    {"largest root page (auto-vacuum)", 52, 4, 0},
    {"incremental-vacuum flag",        64, 4, 0},
    {"application id",                 68, 4, 0},
    {"reserved for expansion",         72, 20, 0},
};
// clang-format on

std::uint32_t fieldValue(const unsigned char* header, const HeaderField& field) {
    if (field.width == 1) return header[field.offset];
    if (field.width == 4) return bigEndian32(&header[field.offset]);
    for (std::size_t i = 0; i < field.width; ++i)
        if (header[field.offset + i] != 0) return 1;
    return 0;
}

// Writes back the header fields of a store of ours that are out of what this
// program writes, in the file's first page (a log's later copy of the page
// replaces it, whole, when folded in). Logged; nothing is lost by it. None
// when the header could not be read or written.
void mendHeaderFields(const std::filesystem::path& file) {
    std::array<unsigned char, 100> header{};
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!io || !io.read(reinterpret_cast<char*>(header.data()), header.size())) return;
    bool changed = false;
    for (const HeaderField& field : mendedFields) {
        const std::uint32_t found = fieldValue(header.data(), field);
        if (found == field.value) continue;
        if (field.width == 4) {
            for (int i = 3; i >= 0; --i)
                header[field.offset + 3 - i] = static_cast<unsigned char>(field.value >> (8 * i));
        } else {
            std::fill_n(header.begin() + static_cast<std::ptrdiff_t>(field.offset), field.width, 0);
            header[field.offset + field.width - 1] = static_cast<unsigned char>(field.value);
        }
        changed = true;
        storeLog().error("the header of store %{public}s held %{public}ld as its %{public}s; wrote %{public}ld there",
                         file.string(), static_cast<long>(found), std::string(field.name),
                         static_cast<long>(field.value));
    }
    if (!changed) return;
    io.seekp(0);
    if (!io.write(reinterpret_cast<const char*>(header.data()), header.size()) || !io.flush()) {
        storeLog().error("could not mend the header of store %{public}s", file.string());
        return;
    }
    io.close();
    if (const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

bool headerNeedsMending(const std::filesystem::path& file) {
    std::array<unsigned char, 100> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
    return std::any_of(std::begin(mendedFields), std::end(mendedFields),
                       [&](const HeaderField& field) { return fieldValue(header.data(), field) != field.value; });
}

tl::expected<StoreRecovery, ModelError> moveFileAside(const std::filesystem::path& file,
                                                      const ModelConfiguration& configuration,
                                                      StoreRecovery::Reason reason) {
    const std::string base = fmt::format(
        "{}.{}-{}", file.string(), reason == StoreRecovery::Reason::newerVersion ? "newer" : "unreadable", utcStamp(std::time(nullptr)));
    std::string aside = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec) || std::filesystem::exists(aside + "-wal", ec); ++n)
        aside = fmt::format("{}-{}", base, n);
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        storeLog().error("store %{public}s could not be opened (%{public}s) nor moved aside: %{public}s", file.string(),
                         std::string(caseName(reason)), std::string(std::strerror(error)));
        return tl::unexpected(
            ModelError{ModelError::Kind::storeUnavailable, "POSIX", error,
                       fmt::format("The store {} could not be moved aside: {}", file.string(), std::strerror(error))});
    }
    // The log and its index belong to the file they were written for.
    for (std::string_view suffix : {"-wal", "-shm"}) {
        const auto companion = sibling(file, suffix);
        if (std::filesystem::exists(companion, ec)) ::rename(companion.c_str(), (aside + std::string(suffix)).c_str());
    }
    if (const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    storeLog().error("store %{public}s could not be opened (%{public}s); moved it to %{public}s and started a new one",
                     file.string(), std::string(caseName(reason)), aside);
    return StoreRecovery{configuration.name, file, aside, reason, std::nullopt};
}

Problem sqliteProblem(const SqliteError& error, std::string_view what) {
    if (error.isDamage()) return StoreRecovery::Reason::damaged;
    // SQLite's word for a schema format number past its own, which only the
    // file's bytes can give: the file is damaged, not out of reach.
    if (error.primaryCode() == SQLITE_ERROR && error.message.find("unsupported file format") != std::string::npos)
        return StoreRecovery::Reason::damaged;
    return ModelError::sqlite(ModelError::Kind::storeUnavailable, error, what);
}

tl::expected<void, SqliteError> writeMetadata(SqliteDatabase& db, std::string_view schemaName, std::string_view key,
                                              std::string_view value) {
    auto statement = db.prepare(fmt::format("INSERT OR REPLACE INTO {} (\"key\", \"value\") VALUES (?, ?)",
                                            SqlText::quoted(schemaName) + "." + SqlText::quoted(metadataTable)));
    if (!statement) return tl::unexpected(statement.error());
    statement->bind(0, key);
    statement->bind(1, value);
    return statement->run();
}

tl::expected<std::optional<std::string>, SqliteError> readMetadata(SqliteDatabase& db, std::string_view key) {
    auto statement =
        db.prepare(fmt::format("SELECT \"key\", \"value\" FROM {} WHERE \"key\" = ?", SqlText::quoted(metadataTable)));
    if (!statement) return tl::unexpected(statement.error());
    statement->bind(0, key);
    auto row = statement->step();
    if (!row) return tl::unexpected(row.error());
    if (!*row) return std::optional<std::string>{};
    // The key index led to a row that is not this key's, or to no text: a
    // page of another table in the metadata's place, whose cells read as
    // anything (another store's name among them).
    using Type = SqliteStatement::ColumnType;
    if (statement->columnType(0) != Type::text || statement->columnText(0) != key ||
        statement->columnType(1) != Type::text)
        return tl::unexpected(SqliteError{SQLITE_CORRUPT, fmt::format("the metadata's {} does not read", key)});
    return std::optional<std::string>(statement->columnText(1));
}

tl::expected<void, SqliteError> setVersion(SqliteDatabase& db, std::int64_t version) {
    // PRAGMA takes no parameters; the version is a number of this build.
    return db.execute(fmt::format("PRAGMA user_version = {}", version));
}

// Makes the tables of a new store and stamps it, in one transaction.
tl::expected<Uuid, SqliteError> createStore(SqliteDatabase& db, const ModelConfiguration& configuration,
                                            std::int64_t version, const Uuid& identifier = Uuid::random()) {
    auto transaction = SqliteTransaction::begin(db);
    if (!transaction) return tl::unexpected(transaction.error());
    for (const std::string& statement : StoreFile::creationStatements(configuration, "main"))
        if (auto done = db.execute(statement); !done) return tl::unexpected(done.error());
    for (auto [key, value] : {std::pair<std::string_view, std::string>{"storeIdentifier", identifier.string()},
                              {"configuration", configuration.name},
                              {"schemaVersion", configuration.schema.version.text()}})
        if (auto done = writeMetadata(db, "main", key, value); !done) return tl::unexpected(done.error());
    if (auto done = setVersion(db, version); !done) return tl::unexpected(done.error());
    if (auto done = transaction->commit(); !done) return tl::unexpected(done.error());
    return identifier;
}

// Whether every table and column the schema names is there.
tl::expected<bool, SqliteError> matchesSchema(SqliteDatabase& db, const ModelConfiguration& configuration) {
    auto columns = db.prepare("SELECT \"name\" FROM pragma_table_info(?)");
    if (!columns) return tl::unexpected(columns.error());
    for (const EntitySchema* entity : configuration.schema.entities) {
        columns->reset();
        columns->bind(0, entity->name);
        std::vector<std::string> present;
        while (true) {
            auto row = columns->step();
            if (!row) return tl::unexpected(row.error());
            if (!*row) break;
            present.push_back(columns->columnText(0));
        }
        for (const FieldDescription& field : entity->metadata.fields) {
            if (!SqlText::hasColumn(field)) continue;
            if (std::find(present.begin(), present.end(), field.name) == present.end()) return false;
        }
    }
    return true;
}

// Each row of a query as one line of text.
std::vector<std::string> rowsOf(SqliteDatabase& db, std::string_view sql, std::string_view parameter) {
    std::vector<std::string> rows;
    auto statement = db.prepare(sql);
    if (!statement) return rows;
    statement->bind(0, parameter);
    for (auto row = statement->step(); row && *row; row = statement->step()) {
        std::string line;
        for (int c = 0; c < statement->columnCount(); ++c) line += statement->columnText(c) + "|";
        rows.push_back(std::move(line));
    }
    return rows;
}

// What a table's or an index's stored statement defines, as this program
// reads by it: for a table each column in order with its declared type and
// its place in the key; for an index its table, whether it is unique, and
// each of its columns in order with its direction.
std::vector<std::string> tableDefinition(SqliteDatabase& db, std::string_view table) {
    return rowsOf(db, "SELECT cid, name, type, pk FROM pragma_table_info(?)", table);
}

std::vector<std::string> indexDefinition(SqliteDatabase& db, std::string_view index) {
    std::vector<std::string> rows =
        rowsOf(db, "SELECT tbl_name FROM sqlite_schema WHERE type = 'index' AND name = ?", index);
    if (rows.empty()) return rows;
    const std::vector<std::string> unique =
        rowsOf(db,
               "SELECT \"unique\" FROM pragma_index_list((SELECT tbl_name FROM sqlite_schema WHERE name = ?1)) "
               "WHERE name = ?1",
               index);
    rows.insert(rows.end(), unique.begin(), unique.end());
    const std::vector<std::string> columns =
        rowsOf(db, "SELECT seqno, name, \"desc\", \"key\" FROM pragma_index_xinfo(?)", index);
    rows.insert(rows.end(), columns.begin(), columns.end());
    return rows;
}

// The tables and indexes whose stored definition is not this build's: a
// damaged byte in a statement that still parses (a key word, a column's
// name or type), under which every row reads otherwise (`_pk` no longer
// the key). Columns a later step added at the end are compared as well.
std::vector<std::string> definitionsNotOurs(SqliteDatabase& db, const ModelConfiguration& configuration) {
    std::vector<std::string> differing;
    auto reference = SqliteDatabase::open(":memory:");
    if (!reference) return differing;
    for (const std::string& statement : StoreFile::creationStatements(configuration, "main"))
        if (!reference->execute(statement)) return differing;
    std::vector<std::pair<std::string, std::string>> entries;
    if (auto all = reference->prepare("SELECT type, name FROM sqlite_schema WHERE sql IS NOT NULL")) {
        for (auto row = all->step(); row && *row; row = all->step())
            entries.emplace_back(all->columnText(0), all->columnText(1));
    }
    for (const auto& [type, name] : entries) {
        const bool same = type == "table" ? tableDefinition(db, name) == tableDefinition(*reference, name)
                                          : indexDefinition(db, name) == indexDefinition(*reference, name);
        if (!same) differing.push_back(type + " " + name);
    }
    return differing;
}

// Whether the schema names more than half of the configuration's tables.
bool namesMostTables(SqliteDatabase& db, const ModelConfiguration& configuration) {
    auto named = db.prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?");
    if (!named) return false;
    std::size_t found = 0;
    for (const EntitySchema* entity : configuration.schema.entities) {
        named->reset();
        named->bind(0, entity->name);
        auto row = named->step();
        if (row && *row && named->columnInteger(0) > 0) ++found;
    }
    named->reset();
    return found * 2 > configuration.schema.entities.size();
}

// Whether the file holds more than its first page.
bool spansPages(SqliteDatabase& db, const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    auto pageSize = db.queryInteger("PRAGMA page_size");
    auto pages = db.queryInteger("PRAGMA page_count");
    if (pages && *pages > 1) return true;
    return !ec && pageSize && *pageSize > 0 && size > static_cast<std::uintmax_t>(*pageSize);
}

// Whether a store whose version field is past this build's holds a schema
// this build does not know: a later schema version in its metadata, or a
// column of one of our tables that our schema does not name beside every
// column it does name (a later build adds columns). A version field ahead
// of a schema that is exactly ours was never written by any build, and one
// beside a table that lacks a column of ours (its name damaged in the
// schema's text) is damage too.
bool hasLaterSchema(SqliteDatabase& db, const ModelConfiguration& configuration) {
    if (auto stored = readMetadata(db, "schemaVersion"); stored && *stored) {
        SchemaVersion later;
        char dot1 = 0, dot2 = 0;
        std::istringstream in(**stored);
        if (in >> later.major >> dot1 >> later.minor >> dot2 >> later.patch && dot1 == '.' && dot2 == '.' &&
            later > configuration.schema.version)
            return true;
    }
    auto columns = db.prepare("SELECT \"name\" FROM pragma_table_info(?)");
    if (!columns) return false;
    bool unknownColumn = false;
    for (const EntitySchema* entity : configuration.schema.entities) {
        columns->reset();
        columns->bind(0, entity->name);
        std::vector<std::string> present;
        while (true) {
            auto row = columns->step();
            if (!row || !*row) break;
            present.push_back(columns->columnText(0));
        }
        for (const FieldDescription& field : entity->metadata.fields)
            if (SqlText::hasColumn(field) && std::find(present.begin(), present.end(), field.name) == present.end())
                return false;
        for (const std::string& name : present) {
            const bool known = name == SqlText::keyColumn ||
                               std::any_of(entity->metadata.fields.begin(), entity->metadata.fields.end(),
                                           [&](const FieldDescription& f) { return f.name == name; });
            unknownColumn = unknownColumn || !known;
        }
    }
    return unknownColumn;
}

// Brings the opened file to `version`; a Problem when it is no store of ours.
tl::expected<Uuid, Problem> setUp(SqliteDatabase& db, const std::filesystem::path& file,
                                  const ModelConfiguration& configuration, std::int64_t version,
                                  const std::vector<StoreMigration>& migrations) {
    db.setBusyTimeout(std::chrono::seconds(10));
    // Nothing is written before the file is known to be ours. The first
    // statement reads the first page: a file that is not a database fails here.
    auto found = db.queryInteger("PRAGMA user_version");
    if (!found) return tl::unexpected(sqliteProblem(found.error(), "The store's version could not be read"));
    // Each layout change adds one to the version: a number no build could
    // have written is a damaged header, not a newer store.
    if (*found < 0 || *found > version + furthestNewerVersion)
        return tl::unexpected(Problem(StoreRecovery::Reason::damaged));
    if (*found > version)
        return tl::unexpected(Problem(hasLaterSchema(db, configuration) ? StoreRecovery::Reason::newerVersion
                                                                        : StoreRecovery::Reason::damaged));
    auto tables = db.queryInteger("SELECT count(*) FROM sqlite_schema");
    if (!tables) return tl::unexpected(sqliteProblem(tables.error(), "The store could not be read"));
    // A database that has never held a table is one page long at most; a
    // longer one whose first page says "no tables" (or "version 0") lost that
    // page, and a new store must not be made inside it.
    if (*tables == 0 && spansPages(db, file)) return tl::unexpected(Problem(StoreRecovery::Reason::damaged));
    // A store of ours names its configuration; one whose name does not read
    // is still ours when its schema names most of our tables, and is damaged.
    auto name = readMetadata(db, "configuration");
    if (!name && name.error().isDamage()) return tl::unexpected(Problem(StoreRecovery::Reason::damaged));
    const bool named = name && *name && **name == configuration.name;
    const bool ours = named || ((!name || !*name) && namesMostTables(db, configuration));
    if (*found == 0) {
        if (*tables != 0)
            return tl::unexpected(
                Problem(ours ? StoreRecovery::Reason::damaged : StoreRecovery::Reason::foreignContents));
    } else if (!named) {
        return tl::unexpected(Problem(ours ? StoreRecovery::Reason::damaged : StoreRecovery::Reason::foreignContents));
    }
    auto mode = db.queryText("PRAGMA journal_mode = WAL");
    if (!mode) return tl::unexpected(sqliteProblem(mode.error(), "The store's journal could not be set up"));

    if (*found == 0) {
        auto made = createStore(db, configuration, version);
        if (!made) return tl::unexpected(sqliteProblem(made.error(), "The store could not be made"));
        return *made;
    }

    for (std::int64_t at = *found; at < version; ++at) {
        const StoreMigration* step = nullptr;
        for (const StoreMigration& m : migrations)
            if (m.configurationName == configuration.name && m.toVersion == at + 1) step = &m;
        if (!step)
            return tl::unexpected(Problem(ModelError{ModelError::Kind::invalidConfiguration,
                                                     {},
                                                     0,
                                                     fmt::format("The store {} has version {} and nothing brings it "
                                                                 "to {}",
                                                                 configuration.name, at, at + 1)}));
        auto transaction = SqliteTransaction::begin(db);
        if (!transaction) return tl::unexpected(sqliteProblem(transaction.error(), "The store could not be updated"));
        auto applied = step->apply(db);
        if (applied) applied = writeMetadata(db, "main", "schemaVersion", configuration.schema.version.text());
        if (applied) applied = setVersion(db, at + 1);
        if (applied) applied = transaction->commit();
        if (!applied) return tl::unexpected(sqliteProblem(applied.error(), "The store could not be updated"));
        storeLog().notice("store %{public}s brought from version %{public}ld to %{public}ld", configuration.name,
                          static_cast<long>(at), static_cast<long>(at + 1));
    }

    // It named this configuration: what does not match is damage.
    auto matches = matchesSchema(db, configuration);
    if (!matches) return tl::unexpected(sqliteProblem(matches.error(), "The store could not be read"));
    if (!*matches) return tl::unexpected(Problem(StoreRecovery::Reason::damaged));
    if (const auto differing = definitionsNotOurs(db, configuration); !differing.empty()) {
        for (const std::string& entry : differing)
            storeLog().error("the stored definition of the %{public}s of store %{public}s is not this build's", entry,
                             file.string());
        return tl::unexpected(Problem(StoreRecovery::Reason::damaged));
    }
    auto identifier = readMetadata(db, "storeIdentifier");
    if (!identifier) return tl::unexpected(sqliteProblem(identifier.error(), "The store could not be read"));
    const auto parsed = *identifier ? Uuid::fromString(**identifier) : std::nullopt;
    if (!parsed) return tl::unexpected(Problem(StoreRecovery::Reason::damaged));
    return *parsed;
}

// Carries what still reads of a damaged file set aside into the new store
// made in its place; a store that cannot be carried over stays empty.
void carryOver(SqliteDatabase& fresh, const ModelConfiguration& configuration, std::int64_t version,
               StoreFile::Opened& opened) {
    auto salvaged = StoreSalvage::carryRows(opened.recovery->movedTo, fresh, configuration, version);
    if (!salvaged) {
        storeLog().error("could not carry the rows of %{public}s into the new store: %{public}s",
                         opened.recovery->movedTo.string(), salvaged.error().message);
        return;
    }
    // Read, and found to hold no records and to have lost none: said as such.
    const bool empty = salvaged->read && salvaged->carried == StoreRecovery::Carried{};
    if (!empty && salvaged->carried.rows == 0 && salvaged->carried.unreadable == 0 && !salvaged->carried.hasRemade())
        return;
    opened.recovery->carried = salvaged->carried;
    if (salvaged->identifier) opened.storeIdentifier = *salvaged->identifier;
}

} // namespace

std::vector<std::string> StoreFile::creationStatements(const ModelConfiguration& configuration,
                                                       std::string_view schemaName) {
    std::vector<std::string> statements;
    statements.push_back(fmt::format("CREATE TABLE {}.{} (\"key\" TEXT PRIMARY KEY, \"value\" TEXT NOT NULL)",
                                     SqlText::quoted(schemaName), SqlText::quoted(metadataTable)));
    for (const EntitySchema* entity : configuration.schema.entities) {
        std::string columns = fmt::format("{} INTEGER PRIMARY KEY", SqlText::quoted(SqlText::keyColumn));
        for (const FieldDescription& field : entity->metadata.fields) {
            if (!SqlText::hasColumn(field)) continue;
            columns += fmt::format(", {} {}", SqlText::quoted(field.name), SqlText::columnType(field));
        }
        statements.push_back(fmt::format("CREATE TABLE {} ({})", SqlText::table(schemaName, *entity), columns));
        if (entity->metadata.indexDeclaration) {
            for (std::string_view field : entity->metadata.indexDeclaration->fields)
                statements.push_back(fmt::format("CREATE INDEX {}.{} ON {} ({})", SqlText::quoted(schemaName),
                                                 SqlText::quoted(fmt::format("{}_{}", entity->name, field)),
                                                 SqlText::quoted(entity->name), SqlText::quoted(field)));
        }
        // The key column of a to-one relationship, so that the other side's
        // members and cascades are found without a scan.
        for (const FieldDescription& field : entity->metadata.fields) {
            if (!field.isRelationship() || field.isToMany()) continue;
            statements.push_back(fmt::format("CREATE INDEX {}.{} ON {} ({})", SqlText::quoted(schemaName),
                                             SqlText::quoted(fmt::format("{}_{}_key", entity->name, field.name)),
                                             SqlText::quoted(entity->name), SqlText::quoted(field.name)));
        }
    }
    return statements;
}

namespace {

tl::expected<StoreFile::Opened, ModelError> openOnce(const std::filesystem::path& file,
                                                     const ModelConfiguration& configuration, std::int64_t version,
                                                     const std::vector<StoreMigration>& migrations) {
    using StoreFile::Opened;
    Opened opened;
    // A second round only after the first moved the file aside.
    for (int round = 0; round < 2; ++round) {
        std::optional<StoreRecovery::Reason> reason = inspectHeader(file);
        // Committed transactions SQLite would drop from a damaged log: the
        // store and its log are set aside before anything writes.
        if (!reason && round == 0 && WriteAheadLog::isDamaged(sibling(file, "-wal"))) {
            storeLog().error("the log of store %{public}s is damaged past transactions it holds", file.string());
            reason = StoreRecovery::Reason::damaged;
        }
        if (!reason) {
            auto db = SqliteDatabase::open(file.string());
            if (!db) {
                Problem problem =
                    sqliteProblem(db.error(), fmt::format("The store {} could not be opened", file.string()));
                if (auto* error = std::get_if<ModelError>(&problem)) return tl::unexpected(std::move(*error));
                reason = std::get<StoreRecovery::Reason>(problem);
            } else {
                // Until the file is known to be ours, not even its log is folded in.
                db->keepLogOnClose();
                auto identifier = setUp(*db, file, configuration, version, migrations);
                if (identifier) {
                    opened.storeIdentifier = *identifier;
                    // A file whose first page is gone reads as no database at all.
                    if (opened.recovery && (opened.recovery->reason == StoreRecovery::Reason::damaged ||
                                            opened.recovery->reason == StoreRecovery::Reason::notADatabase))
                        carryOver(*db, configuration, version, opened);
                    return opened;
                }
                if (auto* error = std::get_if<ModelError>(&identifier.error()))
                    return tl::unexpected(std::move(*error));
                reason = std::get<StoreRecovery::Reason>(identifier.error());
            }
        }
        if (round > 0) break;
        // The connection is closed by now: the file can move.
        auto recovery = moveFileAside(file, configuration, *reason);
        if (!recovery) return tl::unexpected(recovery.error());
        opened.recovery = std::move(*recovery);
    }
    return tl::unexpected(ModelError{
        ModelError::Kind::storeUnavailable, {}, 0, fmt::format("A new store could not be made at {}", file.string())});
}

} // namespace

tl::expected<StoreFile::Opened, ModelError> StoreFile::open(const std::filesystem::path& file,
                                                            const ModelConfiguration& configuration,
                                                            std::int64_t version,
                                                            const std::vector<StoreMigration>& migrations) {
    auto opened = openOnce(file, configuration, version, migrations);
    // Header fields are mended only in a file known to be ours, with no
    // connection to it open.
    if (!opened || opened->recovery || !headerNeedsMending(file)) return opened;
    mendHeaderFields(file);
    return openOnce(file, configuration, version, migrations);
}

tl::expected<Uuid, ModelError> StoreFile::makeInMemory(SqliteDatabase& db, const ModelConfiguration& configuration,
                                                       std::int64_t version) {
    auto made = createStore(db, configuration, version);
    if (!made)
        return tl::unexpected(ModelError::sqlite(ModelError::Kind::storeUnavailable, made.error(),
                                                 "The in-memory store could not be made"));
    return *made;
}

tl::expected<StoreRecovery, ModelError> StoreFile::moveAside(const std::filesystem::path& file,
                                                             const ModelConfiguration& configuration,
                                                             StoreRecovery::Reason reason) {
    return moveFileAside(file, configuration, reason);
}

tl::expected<void, SqliteError> StoreFile::make(SqliteDatabase& db, const ModelConfiguration& configuration,
                                                std::int64_t version, const Uuid& identifier) {
    if (auto mode = db.queryText("PRAGMA journal_mode = WAL"); !mode) return tl::unexpected(mode.error());
    auto made = createStore(db, configuration, version, identifier);
    if (!made) return tl::unexpected(made.error());
    return {};
}

} // namespace quillotte
