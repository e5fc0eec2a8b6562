#pragma once

#include "DictationData/Sqlite/SqliteError.h"

#include <tl/expected.hpp>

namespace quillotte {

class SqliteDatabase;

// A transaction that is rolled back unless it is committed. Begun
// IMMEDIATE: the write lock is taken at once, so the work inside never
// fails half-way for want of it.
class SqliteTransaction {
public:
    [[nodiscard]] static tl::expected<SqliteTransaction, SqliteError> begin(SqliteDatabase& db);

    SqliteTransaction(SqliteTransaction&& other) noexcept;
    SqliteTransaction& operator=(SqliteTransaction&&) = delete;
    ~SqliteTransaction();

    // After a failed commit the transaction has been rolled back.
    [[nodiscard]] tl::expected<void, SqliteError> commit();
    void rollback();
    bool isActive() const { return db_ != nullptr; }

private:
    explicit SqliteTransaction(SqliteDatabase& db) : db_(&db) {}
    SqliteDatabase* db_;
};

} // namespace quillotte
