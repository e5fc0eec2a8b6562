#pragma once

#include "DictationData/Model/ModelError.h"
#include "DictationData/Sqlite/SqliteError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillotte {

class ModelContainer;
class SqliteDatabase;

// Finding the damage a store lives with: an index whose entries no longer
// match its table's rows (a changed byte in an index page reads without an
// error and gives wrong answers) or a page that does not read; and mending
// what can be made again from the rows without setting the file aside.
//
// Blocking; run it off every executor.
namespace StoreIntegrity {

struct Finding {
    // Indexes whose entries do not match their table's rows; REINDEX makes
    // them again from the rows.
    std::vector<std::string> indexes;
    // Damage in a table's own rows or pages, or in a tree that does not
    // read: only carrying the rows into a new store mends it.
    bool elsewhere = false;
    // SQLite's own words, for the log.
    std::vector<std::string> messages;
    bool found() const { return elsewhere || !indexes.empty(); }
};

// How much of a large table the check at start looks at.
inline constexpr std::int64_t newestRowsChecked = 2000;

// The check at start, bounded so that a large history still starts fast:
// every table but `largeTables` is checked whole (its pages and its
// indexes); of each large table with a row key, the newest `newestRows`
// rows must each be found, with their values, in every index of it. Older
// entries of a large table's indexes are not looked at: damage there is
// found when an operation meets it.
[[nodiscard]] tl::expected<Finding, SqliteError> checkBounded(SqliteDatabase& db,
                                                              const std::vector<std::string>& largeTables,
                                                              std::int64_t newestRows = newestRowsChecked);

// SQLite's whole integrity check of the file, sorted into what it found.
[[nodiscard]] tl::expected<Finding, SqliteError> checkWhole(SqliteDatabase& db);

// Every store file of the container, checked as at start with its own
// read-only connection; the first finding is reported to the container as
// damage (its handler mends it) and logged once. Answers whether damage
// was found.
bool checkAtStart(ModelContainer& container, const std::vector<std::string>& largeTables);

// What mending one store file did.
struct Mended {
    std::vector<std::string> indexes; // made again from their rows
    // The whole check finds nothing now (or found nothing to begin with);
    // false: the file needs its rows carried into a new store.
    bool whole = false;
    // The whole check found nothing to mend.
    bool foundNothing = false;
};

// Mends a store file that damage was met in: indexes that do not match
// their rows are made again from the rows. Errors: the file could not be
// opened or written.
[[nodiscard]] tl::expected<Mended, SqliteError> mendIndexes(const std::filesystem::path& file);

// Drops those of `tables` the file holds, for their owner to make them
// again from the rows (the word index): damage inside what they hold can
// lie where SQLite's check does not look. Answers the tables dropped.
[[nodiscard]] tl::expected<std::vector<std::string>, SqliteError>
dropDerivedTables(const std::filesystem::path& file, const std::vector<std::string>& tables);

// Whether the whole check finds the file whole, after it was rebuilt when
// it did not: a tree dropped while damaged leaves behind the pages it no
// longer led to, which only a rebuild gives back. Errors: the file could
// not be opened or rebuilt.
[[nodiscard]] tl::expected<bool, SqliteError> wholeAfterRebuild(const std::filesystem::path& file);

// Mends a file whose damaged pages all belong to derived tables (the word
// index and what it is kept in, `derivedTables` and the tables named after
// them): their entries are taken out of the schema, since a tree whose
// pages do not read cannot be dropped, and the file is rebuilt without
// their pages. Answers the tables taken out; none when the damage lies
// elsewhere too (the file needs its rows carried into a new store then), or
// when the file is whole again only once they are made anew by their owner.
[[nodiscard]] tl::expected<std::vector<std::string>, SqliteError>
dropDamagedDerivedTables(const std::filesystem::path& file, const std::vector<std::string>& derivedTables);

} // namespace StoreIntegrity

} // namespace quillotte
