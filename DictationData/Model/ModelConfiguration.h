#pragma once

#include "DictationData/Model/Schema.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// One named store of a container: the model classes it holds, where it
// lives and whether it is mirrored to the cloud.
struct ModelConfiguration {
    std::string name;
    Schema schema;
    bool isStoredInMemoryOnly = false;
    bool allowsSave = true;
    // The application group whose shared container holds the store; none
    // for the process's own container.
    std::optional<std::string> groupContainer{};
    // The cloud container into whose private database the store is mirrored;
    // none for no mirror.
    std::optional<std::string> cloudKitDatabase{};
    // The classes whose rows their owner makes again from other stored data
    // (day totals from the dictations): a row of them that does not read
    // after damage is made again, not lost.
    std::vector<std::string> remadeEntities{};
};

} // namespace quillotte
