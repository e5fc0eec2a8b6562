#pragma once

#include "DictationData/Model/ModelError.h"
#include "DictationData/Model/StoreRecovery.h"

#include <string>
#include <vector>

namespace quillotte {

class ModelContainer;

// Mending the stores after an operation met damage in one of them (SQLite's
// "database disk image is malformed" on any table, an index that no longer
// matches its rows included). An index that no longer matches its rows is
// made again from them, in place. A store whose own rows or pages are
// damaged is set aside and what still reads carried into a new one, as at
// open. When no check finds the damage SQLite met, the derived tables
// (`derivedTables`, made again from the rows by their owner) are dropped the
// first time; after that every store file is carried, so the damage cannot
// be met again and again.
//
// Blocking; run it off every executor while the container is being
// repaired (no context open).
namespace StoreRepair {

struct Outcome {
    std::vector<StoreRecovery> recoveries;
    // Stores that could not be mended: nothing more is written to them.
    std::vector<ModelError> failures;
    // What was mended in place, for the log ("the index X of Synced made
    // again from its rows"); nothing of it is lost, so nothing is told.
    std::vector<std::string> mendedInPlace;
    bool mended() const { return failures.empty(); }
};

Outcome repairDamaged(const ModelContainer& container, const std::vector<std::string>& derivedTables = {});

} // namespace StoreRepair

} // namespace quillotte
