/*
 * Wraps an SQLite failure, keeping its result code under the "SQLite" domain that
 * ModelContainer::isDamage() looks for.
 */
#include "DictationData/Model/ModelError.h"

#include "DictationData/Sqlite/SqliteError.h"

#include <fmt/format.h>

namespace quillotte {

ModelError ModelError::sqlite(Kind kind, const SqliteError& error, std::string_view what) {
    return ModelError{kind, "SQLite", error.code, fmt::format("{}: {}", what, errorDescription(error))};
}

} // namespace quillotte
