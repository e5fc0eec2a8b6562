#pragma once

#include "DictationData/Model/ModelConfiguration.h"
#include "DictationData/Model/ModelError.h"
#include "DictationData/Model/StoreRecovery.h"

#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quillotte {

// Rescuing a store file found damaged while in use: the file is set aside
// (never written over), a new store with the same identifier is made in its
// place, and every row that still reads is carried over with its key, so
// the rows that point at one another still do. Rows on damaged pages are
// skipped; what could be read of a table on either side of them is kept.
//
// Blocking; run it off every executor, with no connection to the file open.
namespace StoreSalvage {

// None when SQLite's own check finds the file whole (nothing is done).
// Errors: storeUnavailable when the file cannot be moved aside (it then
// stays where it is) or the new store cannot be made (the damaged file stays
// set aside, and the next open makes an empty store).
[[nodiscard]] tl::expected<std::optional<StoreRecovery>, ModelError>
repairIfDamaged(const std::filesystem::path& file, const ModelConfiguration& configuration, std::int64_t version,
                const Uuid& identifier);

// Whether SQLite's quick check finds the file damaged.
bool isDamaged(const std::filesystem::path& file);

} // namespace StoreSalvage

} // namespace quillotte
