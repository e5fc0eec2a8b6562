/*
 * Opens a SQLite connection, owns it through a unique_ptr and turns failing result codes into
 * SqliteError values. Statements prepared here are run through SqliteStatement; the two query
 * helpers prepare one, step it once and read its first column. Errors take their text from the
 * connection, which keeps just the latest one, so it has to be read before another call on that
 * connection.
 */
#include "DictationData/Sqlite/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace quillotte {

void SqliteDatabase::Close::operator()(sqlite3* db) const {
    // Every statement is finalized by its owner first; v2 still closes once
    // the last one goes, should one outlive the connection object.
    sqlite3_close_v2(db);
}

tl::expected<SqliteDatabase, SqliteError> SqliteDatabase::open(const std::string& pathOrUri, Mode mode) {
    // SQLITE_OPEN_URI is what lets a "file:" name be parsed as a URI. SQLITE_OPEN_EXRESCODE gives
    // extended codes for the open itself, before the call further down can apply.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE;
    switch (mode) {
    case Mode::readWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Mode::readWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::readOnly: flags |= SQLITE_OPEN_READONLY; break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(pathOrUri.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when the open fails. Its message is copied
        // before the handle is closed; without a handle, the general text for the code is used.
        SqliteError error{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        sqlite3_close_v2(db);
        return tl::unexpected(std::move(error));
    }
    sqlite3_extended_result_codes(db, 1);
    // Every name in this program's statements is double-quoted: one that a
    // damaged schema no longer holds must fail, not read as a text of that
    // name (a metadata value reading "value", a store that seems another's).
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    return SqliteDatabase(db);
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&&) noexcept = default;
SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&&) noexcept = default;
SqliteDatabase::~SqliteDatabase() = default;

SqliteError SqliteDatabase::error(int code) const {
    return SqliteError{code, db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code)};
}

tl::expected<void, SqliteError> SqliteDatabase::execute(std::string_view sql) {
    // sqlite3_exec needs a terminated string.
    const std::string text(sql);
    const int rc = sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, nullptr);
    // Execution stops at the first statement that fails. Those before it have already taken
    // effect, and stay so unless the caller has a transaction open to roll back.
    if (rc != SQLITE_OK) return tl::unexpected(error(sqlite3_extended_errcode(db_.get())));
    return {};
}

tl::expected<SqliteStatement, SqliteError> SqliteDatabase::prepare(std::string_view sql, bool persistent) {
    sqlite3_stmt* statement = nullptr;
    // The length is passed because a string_view need not be terminated. The tail pointer is null,
    // so just the first statement in the text is compiled and what follows it is not reported.
    const int rc = sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()),
                                      persistent ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return tl::unexpected(error(rc));
    }
    return SqliteStatement(statement);
}

tl::expected<std::int64_t, SqliteError> SqliteDatabase::queryInteger(std::string_view sql) {
    auto statement = prepare(sql);
    if (!statement) return tl::unexpected(statement.error());
    auto row = statement->step();
    if (!row) return tl::unexpected(row.error());
    // No row is an error rather than a 0, so the caller can tell the two apart. The code is chosen
    // here; SQLite itself reported no failure.
    if (!*row) return tl::unexpected(SqliteError{SQLITE_MISMATCH, "the statement gave no row"});
    return statement->columnInteger(0);
}

tl::expected<std::string, SqliteError> SqliteDatabase::queryText(std::string_view sql) {
    auto statement = prepare(sql);
    if (!statement) return tl::unexpected(statement.error());
    auto row = statement->step();
    if (!row) return tl::unexpected(row.error());
    if (!*row) return tl::unexpected(SqliteError{SQLITE_MISMATCH, "the statement gave no row"});
    // The text is copied out before the statement is finalized on return. A NULL column gives an
    // empty string, as it gives 0 in queryInteger().
    return statement->columnText(0);
}

void SqliteDatabase::setBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(db_.get(), static_cast<int>(timeout.count()));
}

void SqliteDatabase::keepLogOnClose() { sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

std::int64_t SqliteDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_.get()); }

std::int64_t SqliteDatabase::changes() const { return sqlite3_changes64(db_.get()); }

// Autocommit is off from BEGIN until the transaction ends. SqliteTransaction asks this before a
// ROLLBACK, since SQLite may have ended the transaction itself after an error.
bool SqliteDatabase::isInTransaction() const { return sqlite3_get_autocommit(db_.get()) == 0; }

} // namespace quillotte
