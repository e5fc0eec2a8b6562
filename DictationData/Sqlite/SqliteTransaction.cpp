#include "DictationData/Sqlite/SqliteTransaction.h"

#include "DictationData/Sqlite/SqliteDatabase.h"

#include <utility>

namespace quillotte {

tl::expected<SqliteTransaction, SqliteError> SqliteTransaction::begin(SqliteDatabase& db) {
    if (auto begun = db.execute("BEGIN IMMEDIATE"); !begun) return tl::unexpected(begun.error());
    return SqliteTransaction(db);
}

SqliteTransaction::SqliteTransaction(SqliteTransaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteTransaction::~SqliteTransaction() { rollback(); }

tl::expected<void, SqliteError> SqliteTransaction::commit() {
    SqliteDatabase* db = std::exchange(db_, nullptr);
    if (!db) return {};
    auto committed = db->execute("COMMIT");
    // A COMMIT that fails (a busy reader, a full disk) can leave the
    // transaction open; nothing of it may reach a later commit.
    if (!committed && db->isInTransaction()) (void)db->execute("ROLLBACK");
    return committed;
}

void SqliteTransaction::rollback() {
    SqliteDatabase* db = std::exchange(db_, nullptr);
    if (db && db->isInTransaction()) (void)db->execute("ROLLBACK");
}

} // namespace quillotte
