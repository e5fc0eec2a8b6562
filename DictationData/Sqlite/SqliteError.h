#pragma once

#include <string>
#include <string_view>

namespace quillotte {

// A failed SQLite call: its extended result code (SQLITE_CONSTRAINT_TRIGGER,
// SQLITE_IOERR_SHORT_READ, ...) and the connection's message at the time.
struct SqliteError {
    int code = 0; // extended result code
    std::string message;

    // The primary result code (the low byte of the extended one).
    int primaryCode() const { return code & 0xff; }
    // The file is not a database or its pages are damaged.
    bool isDamage() const;
    // Another connection holds the lock.
    bool isBusy() const;

    friend bool operator==(const SqliteError&, const SqliteError&) = default;
};

inline std::string_view errorDomain(const SqliteError&) { return "quillotte.SqliteError"; }
inline long errorCode(const SqliteError& e) { return e.code; }
std::string errorDescription(const SqliteError& e);

} // namespace quillotte
