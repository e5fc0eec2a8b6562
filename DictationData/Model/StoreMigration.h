#pragma once

#include "DictationData/Sqlite/SqliteError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace quillotte {

class SqliteDatabase;

// One step of a store's layout from the version before `toVersion` to
// `toVersion`. A new store is made at the current version directly; the steps
// bring older stores up, each in a transaction of its own with the version
// bump, so a step is done entirely or not at all.
struct StoreMigration {
    std::string configurationName;
    std::int64_t toVersion = 0;
    std::function<tl::expected<void, SqliteError>(SqliteDatabase&)> apply;
};

} // namespace quillotte
