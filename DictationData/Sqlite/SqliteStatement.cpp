/*
 * Binds values to a prepared statement, steps it and copies column values out. The bind calls
 * return nothing: a failure waits in bindFailure_ until step() reports it in place of running the
 * statement. A reused statement goes through bind, step until false, and reset; run() joins the
 * step and the reset for statements without rows.
 */
#include "DictationData/Sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace quillotte {

void SqliteStatement::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStatement::SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
SqliteStatement::SqliteStatement(SqliteStatement&&) noexcept = default;
SqliteStatement& SqliteStatement::operator=(SqliteStatement&&) noexcept = default;
SqliteStatement::~SqliteStatement() = default;

namespace {
// The first failure wins: SQLITE_RANGE followed by SQLITE_OK or SQLITE_NOMEM stays SQLITE_RANGE.
void note(int rc, int& failure) {
    if (rc != SQLITE_OK && failure == 0) failure = rc;
}
} // namespace

void SqliteStatement::bind(int index, std::int64_t value) {
    note(sqlite3_bind_int64(statement_.get(), index + 1, value), bindFailure_);
}

void SqliteStatement::bind(int index, double value) {
    note(sqlite3_bind_double(statement_.get(), index + 1, value), bindFailure_);
}

void SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's buffer may go right after
    // the call.
    note(sqlite3_bind_text64(statement_.get(), index + 1, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
         bindFailure_);
}

void SqliteStatement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
    note(sqlite3_bind_blob64(statement_.get(), index + 1, bytes.data(), bytes.size(), SQLITE_TRANSIENT), bindFailure_);
}

void SqliteStatement::bindNull(int index) { note(sqlite3_bind_null(statement_.get(), index + 1), bindFailure_); }

tl::expected<bool, SqliteError> SqliteStatement::step() {
    sqlite3* db = sqlite3_db_handle(statement_.get());
    if (bindFailure_ != 0) {
        const int rc = bindFailure_;
        bindFailure_ = 0;
        // The connection's message may by now belong to a later call, so the text comes from the
        // code alone. With the field cleared, the next step() runs the statement.
        return tl::unexpected(SqliteError{rc, sqlite3_errstr(rc)});
    }
    const int rc = sqlite3_step(statement_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const int code = sqlite3_extended_errcode(db);
    // Code and message are taken before the reset, which can change what the connection reports.
    // Should the connection say SQLITE_OK, step's own result keeps the failure from being lost.
    SqliteError error{code != SQLITE_OK ? code : rc, sqlite3_errmsg(db)};
    sqlite3_reset(statement_.get());
    return tl::unexpected(std::move(error));
}

tl::expected<void, SqliteError> SqliteStatement::run() {
    auto row = step();
    if (!row) return tl::unexpected(row.error());
    // Ends the run so that the statement can be bound again; a row it gave is dropped. The failure
    // path needs no reset, as step() has done it or a failed bind kept it from stepping.
    reset();
    return {};
}

void SqliteStatement::reset() { sqlite3_reset(statement_.get()); }

void SqliteStatement::clearBindings() { sqlite3_clear_bindings(statement_.get()); }

int SqliteStatement::columnCount() const { return sqlite3_column_count(statement_.get()); }

// Ask for the type before reading the value: once a read has converted the column, SQLite's answer
// is undefined.
SqliteStatement::ColumnType SqliteStatement::columnType(int column) const {
    switch (sqlite3_column_type(statement_.get(), column)) {
    case SQLITE_INTEGER: return ColumnType::integer;
    case SQLITE_FLOAT: return ColumnType::real;
    case SQLITE_TEXT: return ColumnType::text;
    case SQLITE_BLOB: return ColumnType::blob;
    default: return ColumnType::null;
    }
}

std::int64_t SqliteStatement::columnInteger(int column) const { return sqlite3_column_int64(statement_.get(), column); }

double SqliteStatement::columnReal(int column) const { return sqlite3_column_double(statement_.get(), column); }

std::string SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    if (!text) return {};
    // The length is asked for after the text, because fetching the text may convert the value and
    // change its size. Building from the length keeps embedded zero bytes.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

std::vector<std::uint8_t> SqliteStatement::columnBlob(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_.get(), column));
    // SQLite gives a null pointer for a zero-length blob as well as for NULL; columnIsNull() tells
    // them apart.
    if (!bytes) return {};
    return std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(statement_.get(), column));
}

int SqliteStatement::parameterCount() const { return sqlite3_bind_parameter_count(statement_.get()); }

} // namespace quillotte
