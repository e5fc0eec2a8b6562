#pragma once

#include "DictationData/Model/ModelConfiguration.h"
#include "DictationData/Model/ModelError.h"
#include "DictationData/Model/StorePageScan.h"
#include "DictationData/Model/StoreRecovery.h"
#include "DictationData/Sqlite/SqliteError.h"

#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quillotte {

class SqliteDatabase;

// Rescuing a store file found damaged while in use: the file is set aside
// (never written over), a new store with the same identifier is made in its
// place, and every row that still reads is carried over with its key, so
// the rows that point at one another still do. Rows on damaged pages are
// skipped; what could be read of a table on either side of them is kept.
//
// Blocking; run it off every executor, with no connection to the file open.
namespace StoreSalvage {

// whenDamaged: only a file SQLite's integrity check finds damaged is set
// aside; always: the file is set aside and carried whatever the check says.
enum class Check { whenDamaged, always };

// None when nothing was done (the check found the file whole). Errors:
// storeUnavailable when the file cannot be moved aside (it then stays where
// it is) or the new store cannot be made (the damaged file stays set aside,
// and the next open makes an empty store).
[[nodiscard]] tl::expected<std::optional<StoreRecovery>, ModelError>
repairIfDamaged(const std::filesystem::path& file, const ModelConfiguration& configuration, std::int64_t version,
                const Uuid& identifier, Check check = Check::whenDamaged);

struct Salvaged {
    StoreRecovery::Carried carried;
    // The identifier the damaged store had, when it still reads; it is then
    // the new store's too.
    std::optional<Uuid> identifier;
    // The file was read (its tables found), whatever they held.
    bool read = false;
};

// Carries every row of `damaged` (a file set aside, only read) that still
// reads into the new store behind `fresh`, in one transaction. A file whose
// header, first page or schema was lost is read as a store of this
// configuration: its tables lie where a new one puts them. The committed
// frames of a damaged log that still check are read with it. A row whose
// column with a fixed default read as nothing is carried with that default;
// a cell whose key, identifier or date did not read, or whose columns are
// of the wrong kind, is no row: neither carried nor counted. Rows past
// damage are found through the keys the table's indexes list, which also
// count the rows that do not read. It ends on any file: each table is read
// forward only, each key taken once, within a number of reads set by the
// file's size. Errors: what writing the new store fails with (a full
// disk). Nothing is carried when the file does not read at all.
[[nodiscard]] tl::expected<Salvaged, SqliteError> carryRows(const std::filesystem::path& damaged,
                                                            SqliteDatabase& fresh,
                                                            const ModelConfiguration& configuration,
                                                            std::int64_t version);

// The columns a row of `entity` has in this build's table, as a page scan
// decodes them: the key, then each column of the kind its field holds.
StorePageScan::Layout pageLayout(const EntitySchema& entity);

// Whether SQLite's integrity check finds the file damaged (its pages, or an
// index that does not match its table's rows).
bool isDamaged(const std::filesystem::path& file);

} // namespace StoreSalvage

} // namespace quillotte
