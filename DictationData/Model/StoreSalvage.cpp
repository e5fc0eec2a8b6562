#include "DictationData/Model/StoreSalvage.h"

#include "DictationData/Model/SqlText.h"
#include "DictationData/Model/StoreFile.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/Sqlite/SqliteTransaction.h"

#include "Platform/Log/Logger.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace quillotte {

namespace {

const platform::Logger& salvageLog() {
    static const platform::Logger log("Store");
    return log;
}

// Keys past the last one read are probed one by one over at most this many
// keys beyond the largest key the table gave, or, when even that does not
// read, beyond the last key read.
constexpr std::int64_t probeReach = 1'000'000;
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

// Copies the rows of one table that read, in key order, around damaged pages.
tl::expected<TableCopy, SqliteError> copyTable(SqliteDatabase& damaged, SqliteDatabase& fresh,
                                               const EntitySchema& entity) {
    std::string columns = SqlText::quoted(SqlText::keyColumn), placeholders = "?";
    for (const FieldDescription& field : entity.metadata.fields) {
        if (!SqlText::hasColumn(field)) continue;
        columns += ", " + SqlText::quoted(field.name);
        placeholders += ", ?";
    }
    const std::string table = SqlText::quoted(entity.name);
    const std::string key = SqlText::quoted(SqlText::keyColumn);
    auto insert = fresh.prepare(fmt::format("INSERT INTO {} ({}) VALUES ({})", table, columns, placeholders));
    if (!insert) return tl::unexpected(insert.error());
    auto after = damaged.prepare(fmt::format("SELECT {} FROM {} WHERE {} > ? ORDER BY {}", columns, table, key, key));
    auto at = damaged.prepare(fmt::format("SELECT {} FROM {} WHERE {} = ?", columns, table, key));
    if (!after || !at) return TableCopy{}; // the table itself does not read
    std::optional<std::int64_t> largest;
    if (auto found = damaged.queryInteger(fmt::format("SELECT max({}) FROM {}", key, table)); found) largest = *found;

    TableCopy copy;
    auto carry = [&](SqliteStatement& row) -> tl::expected<std::int64_t, SqliteError> {
        insert->reset();
        insert->clearBindings();
        for (int c = 0; c < row.columnCount(); ++c) copyColumn(row, c, *insert, c);
        if (auto done = insert->run(); !done) return tl::unexpected(done.error());
        ++copy.rows;
        return row.columnInteger(0);
    };
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    bool scanning = true;
    while (scanning) {
        after->reset();
        after->bind(0, last);
        while (true) {
            auto row = after->step();
            if (!row) break; // a damaged page: probe past it below
            if (!*row) {
                scanning = false;
                break;
            }
            auto carried = carry(*after);
            if (!carried) return tl::unexpected(carried.error());
            last = *carried;
        }
        if (!scanning) break;
        // Past the damage, key by key, to the next row that reads. Without
        // the largest key (a file cut short), a long run of keys that give
        // nothing ends the search, and how many rows were lost is not known.
        const std::int64_t from = last == std::numeric_limits<std::int64_t>::min() ? 1 : last + 1;
        const std::int64_t until = std::max(from, largest.value_or(from)) + (largest ? 0 : probeReach);
        bool resumed = false;
        std::int64_t failed = 0, sinceRead = 0;
        for (std::int64_t k = from; k <= until && !resumed && (largest || sinceRead < probeRun); ++k, ++sinceRead) {
            at->reset();
            at->bind(0, k);
            auto row = at->step();
            if (!row) {
                ++failed;
                continue;
            }
            if (!*row) continue;
            auto carried = carry(*at);
            if (!carried) return tl::unexpected(carried.error());
            last = *carried;
            resumed = true;
        }
        if (resumed || largest)
            copy.unreadable += failed;
        else if (failed > 0)
            copy.uncounted = true;
        scanning = resumed;
    }
    after->reset();
    at->reset();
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
// log, which a read-only connection cannot make). When its first page was
// lost, and with it the root of the schema, that page is written anew from
// the one a new store of this configuration begins with: tables are made in
// one order on a file's next pages and never move, so the rest of the
// schema is still where that page points. Tables whose page is no table page
// there are left out of `readable`.
struct Readable {
    SqliteDatabase db;
    std::vector<std::string> tables;
};

std::optional<Readable> readableCopy(const std::filesystem::path& damaged, const ModelConfiguration& configuration,
                                     std::int64_t version, ScratchFiles& scratch) {
    std::array<char, 100> header{};
    {
        std::ifstream in(damaged, std::ios::binary);
        if (!in.read(header.data(), header.size())) return std::nullopt;
    }
    std::uint32_t pageSize = bigEndian(&header[16], 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) pageSize = 4096;
    std::error_code ec;
    const auto size = std::filesystem::file_size(damaged, ec);
    if (ec || size < 2u * pageSize) return std::nullopt;

    const std::filesystem::path copy = damaged.string() + ".reading";
    scratch.paths.push_back(copy);
    std::filesystem::copy_file(damaged, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return std::nullopt;
    auto readTables = [&](SqliteDatabase& db) {
        std::vector<std::string> tables;
        for (const EntitySchema* entity : configuration.schema.entities)
            if (tableRoot(db, entity->name, copy, pageSize)) tables.emplace_back(entity->name);
        return tables;
    };
    const std::filesystem::path log = damaged.string() + "-wal";
    if (std::filesystem::exists(log, ec)) {
        std::filesystem::copy_file(log, copy.string() + "-wal", std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (auto db = SqliteDatabase::open(copy.string(), SqliteDatabase::Mode::readWrite);
            db && namesEveryTable(*db, configuration)) {
            auto tables = readTables(*db);
            return Readable{std::move(*db), std::move(tables)};
        }
        // Its log cannot be played back over a first page that is lost.
        for (std::string_view suffix : {"-wal", "-shm"}) std::filesystem::remove(copy.string() + std::string(suffix), ec);
        std::filesystem::copy_file(damaged, copy, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) return std::nullopt;
    }
    header[18] = header[19] = 1; // read without a log
    {
        std::fstream out(copy, std::ios::binary | std::ios::in | std::ios::out);
        if (!out.seekp(18) || !out.write(&header[18], 2)) return std::nullopt;
    }
    if (auto db = SqliteDatabase::open(copy.string(), SqliteDatabase::Mode::readWrite);
        db && namesEveryTable(*db, configuration)) {
        auto tables = readTables(*db);
        return Readable{std::move(*db), std::move(tables)};
    }

    // The first page a new store begins with.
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
    std::string firstPage(pageSize, '\0');
    {
        std::ifstream in(model, std::ios::binary);
        if (!in.read(firstPage.data(), pageSize)) return std::nullopt;
    }
    // All the damaged file's pages; its free list is not trusted, so left out.
    putBigEndian32(&firstPage[24], 1); // change counter
    putBigEndian32(&firstPage[28], static_cast<std::uint32_t>(size / pageSize));
    putBigEndian32(&firstPage[32], 0); // free list trunk
    putBigEndian32(&firstPage[36], 0); // free list length
    putBigEndian32(&firstPage[60], static_cast<std::uint32_t>(version));
    putBigEndian32(&firstPage[92], 1); // the size above holds for this change
    {
        std::fstream out(copy, std::ios::binary | std::ios::in | std::ios::out);
        if (!out.write(firstPage.data(), pageSize)) return std::nullopt;
    }
    auto db = SqliteDatabase::open(copy.string(), SqliteDatabase::Mode::readWrite);
    if (!db || !namesEveryTable(*db, configuration)) return std::nullopt;
    salvageLog().notice("the schema of %{public}s did not read; read it with a new store's first page",
                        damaged.string());
    auto tables = readTables(*db);
    return Readable{std::move(*db), std::move(tables)};
}

} // namespace

bool StoreSalvage::isDamaged(const std::filesystem::path& file) {
    auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readOnly);
    if (!db) return db.error().isDamage();
    auto verdict = db->queryText("PRAGMA quick_check(1)");
    if (!verdict) return verdict.error().isDamage();
    return *verdict != "ok";
}

tl::expected<StoreSalvage::Salvaged, SqliteError> StoreSalvage::carryRows(const std::filesystem::path& damaged,
                                                                         SqliteDatabase& fresh,
                                                                         const ModelConfiguration& configuration,
                                                                         std::int64_t version) {
    Salvaged salvaged;
    ScratchFiles scratch;
    // The file set aside is only read; its log is left as it is.
    std::optional<SqliteDatabase> source;
    std::vector<std::string> readable;
    if (auto db = SqliteDatabase::open(damaged.string(), SqliteDatabase::Mode::readOnly);
        db && namesEveryTable(*db, configuration)) {
        source = std::move(*db);
        for (const EntitySchema* entity : configuration.schema.entities) readable.emplace_back(entity->name);
    } else if (auto copy = readableCopy(damaged, configuration, version, scratch)) {
        source = std::move(copy->db);
        readable = std::move(copy->tables);
    }
    if (!source) return salvaged;

    auto transaction = SqliteTransaction::begin(fresh);
    if (!transaction) return tl::unexpected(transaction.error());
    for (const EntitySchema* entity : configuration.schema.entities) {
        if (std::find(readable.begin(), readable.end(), entity->name) == readable.end()) continue;
        auto copied = copyTable(*source, fresh, *entity);
        if (!copied) return tl::unexpected(copied.error());
        salvaged.carried.rows += copied->rows;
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
    salvageLog().error("store %{public}s was damaged; carried %{public}ld rows into a new store, %{public}ld could "
                       "not be read%{public}s",
                       damaged.string(), static_cast<long>(salvaged.carried.rows),
                       static_cast<long>(salvaged.carried.unreadable),
                       salvaged.carried.uncounted ? std::string(", and more were lost") : std::string());
    return salvaged;
}

tl::expected<std::optional<StoreRecovery>, ModelError>
StoreSalvage::repairIfDamaged(const std::filesystem::path& file, const ModelConfiguration& configuration,
                              std::int64_t version, const Uuid& identifier) {
    if (!isDamaged(file)) return std::optional<StoreRecovery>{};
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
    recovery->carried = carried->carried;
    return std::optional<StoreRecovery>(std::move(*recovery));
}

} // namespace quillotte
