#pragma once

#include "DictationData/Sqlite/SqliteError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace quillotte {

// One prepared statement, finalized when the object goes. Parameters and
// columns are counted from 0 here (SQLite's parameters count from 1).
//
//   auto statement = db.prepare("SELECT \"name\" FROM \"Kind\" WHERE \"sortOrder\" > ?");
//   statement->bind(0, std::int64_t{3});
//   while (auto row = statement->step(); row && *row) use(statement->columnText(0));
//
// Text is copied into the statement when bound. After the last row (or an
// error) call reset() before binding anew; bindings stay until clearBindings().
class SqliteStatement {
public:
    enum class ColumnType { integer, real, text, blob, null };

    SqliteStatement(SqliteStatement&&) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) noexcept;
    ~SqliteStatement();

    // Binding fails only for an index out of range (SQLITE_RANGE) or when
    // memory runs out; a failure is reported by the next step().
    void bind(int index, std::int64_t value);
    void bind(int index, double value);
    void bind(int index, bool value) { bind(index, std::int64_t{value ? 1 : 0}); }
    void bind(int index, std::string_view text);
    void bindBlob(int index, std::span<const std::uint8_t> bytes);
    void bindNull(int index);

    // true: a row is ready to read; false: the statement has run to its end.
    [[nodiscard]] tl::expected<bool, SqliteError> step();
    // Steps a statement that returns no rows.
    [[nodiscard]] tl::expected<void, SqliteError> run();
    void reset();
    void clearBindings();

    int columnCount() const;
    ColumnType columnType(int column) const;
    bool columnIsNull(int column) const { return columnType(column) == ColumnType::null; }
    std::int64_t columnInteger(int column) const;
    double columnReal(int column) const;
    std::string columnText(int column) const;
    std::vector<std::uint8_t> columnBlob(int column) const;

    int parameterCount() const;

private:
    friend class SqliteDatabase;
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    explicit SqliteStatement(sqlite3_stmt* statement);

    std::unique_ptr<sqlite3_stmt, Finalize> statement_;
    // A bind that failed, reported by the next step.
    int bindFailure_ = 0;
};

} // namespace quillotte
