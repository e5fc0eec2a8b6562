#pragma once

#include "DictationData/Model/ModelConfiguration.h"
#include "DictationData/Model/ModelError.h"
#include "DictationData/Model/StoreMigration.h"
#include "DictationData/Model/StoreRecovery.h"
#include "DictationData/Sqlite/SqliteError.h"

#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace quillotte {

class SqliteDatabase;

// Opening one configuration's store: making it, bringing an older one up to
// date, and moving aside a file that is no store of ours (not a database,
// truncated, damaged, written by a newer build, someone else's database),
// which is never written over. A log damaged past transactions it holds is
// found before SQLite reads it (and would drop them), and is set aside with
// its store. A file that merely cannot be opened now
// (permissions, a lock, I/O) is left alone and reported as an error.
namespace StoreFile {

// The table of a store's own keys (its identifier, configuration, schema version).
inline constexpr std::string_view metadataTable = "_StoreMetadata";

struct Opened {
    Uuid storeIdentifier;
    std::optional<StoreRecovery> recovery;
};

// The file, with its -wal and -shm files beside it. `version` is the layout
// version this build writes.
[[nodiscard]] tl::expected<Opened, ModelError> open(const std::filesystem::path& file,
                                                    const ModelConfiguration& configuration, std::int64_t version,
                                                    const std::vector<StoreMigration>& migrations);

// A new in-memory store behind `db`, at `version`.
[[nodiscard]] tl::expected<Uuid, ModelError> makeInMemory(SqliteDatabase& db, const ModelConfiguration& configuration,
                                                          std::int64_t version);

// Moves a file that is no (longer a) readable store aside, with its -wal and
// -shm files, under a name that says why and when; logged.
[[nodiscard]] tl::expected<StoreRecovery, ModelError>
moveAside(const std::filesystem::path& file, const ModelConfiguration& configuration, StoreRecovery::Reason reason);

// Makes a new, empty store behind `db` (a new file) with the given identifier.
[[nodiscard]] tl::expected<void, SqliteError> make(SqliteDatabase& db, const ModelConfiguration& configuration,
                                                   std::int64_t version, const Uuid& identifier);

// The table and index statements of a configuration's classes, in `schemaName`.
std::vector<std::string> creationStatements(const ModelConfiguration& configuration, std::string_view schemaName);

} // namespace StoreFile

} // namespace quillotte
