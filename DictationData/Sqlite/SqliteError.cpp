/*
 * Sorts SQLite failures by primary code, so extended variants such as SQLITE_BUSY_SNAPSHOT are
 * recognised too, and formats them with both message and code.
 */
#include "DictationData/Sqlite/SqliteError.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace quillotte {

bool SqliteError::isDamage() const { return primaryCode() == SQLITE_CORRUPT || primaryCode() == SQLITE_NOTADB; }

bool SqliteError::isBusy() const { return primaryCode() == SQLITE_BUSY || primaryCode() == SQLITE_LOCKED; }

std::string errorDescription(const SqliteError& e) {
    return fmt::format("{} (SQLite {}: {})", e.message, e.code, sqlite3_errstr(e.code));
}

} // namespace quillotte
