#pragma once

#include "DictationData/Sqlite/SqliteError.h"
#include "DictationData/Sqlite/SqliteStatement.h"

#include <tl/expected.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace quillotte {

// One SQLite connection, closed when the object goes. A connection belongs to
// one thread at a time (the store worker that owns it); SQLite is built
// thread-safe, and connections are opened without their own mutex.
//
// Every value reaches SQL through a bound parameter of a prepared statement.
// SQL texts are fixed, or built only from the schema's own identifiers.
class SqliteDatabase {
public:
    enum class Mode { readWriteCreate, readWrite, readOnly };

    // Opens a file, or a "file:" URI (the in-memory stores use the memdb VFS).
    // Errors: the open's result code (SQLITE_CANTOPEN for a folder that is not
    // there, SQLITE_NOTADB is reported later, by the first read).
    [[nodiscard]] static tl::expected<SqliteDatabase, SqliteError> open(const std::string& pathOrUri,
                                                                        Mode mode = Mode::readWriteCreate);

    SqliteDatabase(SqliteDatabase&&) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&&) noexcept;
    ~SqliteDatabase();

    // Runs fixed SQL text that takes no parameters (pragmas, DDL, BEGIN);
    // several statements may be separated by semicolons.
    [[nodiscard]] tl::expected<void, SqliteError> execute(std::string_view sql);
    // Prepares one statement. `persistent` hints that it will be kept and
    // reused many times.
    [[nodiscard]] tl::expected<SqliteStatement, SqliteError> prepare(std::string_view sql, bool persistent = false);

    // The single integer a statement such as "PRAGMA user_version" answers.
    [[nodiscard]] tl::expected<std::int64_t, SqliteError> queryInteger(std::string_view sql);
    // The single text a statement such as "PRAGMA journal_mode=WAL" answers.
    [[nodiscard]] tl::expected<std::string, SqliteError> queryText(std::string_view sql);

    // How long a statement waits for another connection's lock before it
    // fails with SQLITE_BUSY.
    void setBusyTimeout(std::chrono::milliseconds timeout);
    // Closing leaves the write-ahead log as it is instead of folding it into
    // the database file (which the last connection to close otherwise does).
    void keepLogOnClose();
    std::int64_t lastInsertRowId() const;
    std::int64_t changes() const;
    bool isInTransaction() const;

    // The error the connection reports now, with `code`.
    SqliteError error(int code) const;

    sqlite3* handle() const { return db_.get(); }

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}

    std::unique_ptr<sqlite3, Close> db_;
};

} // namespace quillotte
