#pragma once

#include "DictationData/Model/ModelError.h"
#include "DictationData/Model/StoreRecovery.h"

#include <vector>

namespace quillotte {

class ModelContainer;

// Mending the stores after an operation met damage in one of them (SQLite's
// "database disk image is malformed" on any table, an index that no longer
// matches its rows included): each store file found damaged is set aside
// and what still reads carried into a new one, as at open. When no check
// finds the damage SQLite met, every store file is carried that way, so the
// damage cannot be met again and again.
//
// Blocking; run it off every executor while the container is being
// repaired (no context open).
namespace StoreRepair {

struct Outcome {
    std::vector<StoreRecovery> recoveries;
    // Stores that could not be mended: nothing more is written to them.
    std::vector<ModelError> failures;
    bool mended() const { return failures.empty(); }
};

Outcome repairDamaged(const ModelContainer& container);

} // namespace StoreRepair

} // namespace quillotte
