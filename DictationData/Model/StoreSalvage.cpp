#include "DictationData/Model/StoreSalvage.h"

#include "DictationData/Model/SqlText.h"
#include "DictationData/Model/StoreFile.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/Sqlite/SqliteTransaction.h"

#include "Platform/Log/Logger.h"

#include <fmt/format.h>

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
        // Past the damage, key by key, to the next row that reads.
        const std::int64_t from = last == std::numeric_limits<std::int64_t>::min() ? 1 : last + 1;
        const std::int64_t until = std::max(from, largest.value_or(from)) + (largest ? 0 : probeReach);
        bool resumed = false;
        for (std::int64_t k = from; k <= until && !resumed; ++k) {
            at->reset();
            at->bind(0, k);
            auto row = at->step();
            if (!row) {
                ++copy.unreadable;
                continue;
            }
            if (!*row) continue;
            auto carried = carry(*at);
            if (!carried) return tl::unexpected(carried.error());
            last = *carried;
            resumed = true;
        }
        scanning = resumed;
    }
    after->reset();
    at->reset();
    return copy;
}

} // namespace

bool StoreSalvage::isDamaged(const std::filesystem::path& file) {
    auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readOnly);
    if (!db) return db.error().isDamage();
    auto verdict = db->queryText("PRAGMA quick_check(1)");
    if (!verdict) return verdict.error().isDamage();
    return *verdict != "ok";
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
    // The file set aside is only read; its log is left as it is.
    auto damaged = SqliteDatabase::open(recovery->movedTo.string(), SqliteDatabase::Mode::readOnly);
    StoreRecovery::Carried carried;
    if (damaged) {
        auto transaction = SqliteTransaction::begin(*fresh);
        if (!transaction) return unavailable(transaction.error(), "The rows could not be carried over");
        for (const EntitySchema* entity : configuration.schema.entities) {
            auto copied = copyTable(*damaged, *fresh, *entity);
            if (!copied) return unavailable(copied.error(), "The rows could not be carried over");
            carried.rows += copied->rows;
            carried.unreadable += copied->unreadable;
        }
        if (auto done = transaction->commit(); !done)
            return unavailable(done.error(), "The rows could not be carried over");
    }
    recovery->carried = carried;
    salvageLog().error("store %{public}s was damaged; carried %{public}ld rows into a new store, %{public}ld could "
                       "not be read",
                       file.string(), static_cast<long>(carried.rows), static_cast<long>(carried.unreadable));
    return std::optional<StoreRecovery>(std::move(*recovery));
}

} // namespace quillotte
