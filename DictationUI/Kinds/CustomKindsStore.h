#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Personalization/CustomKindRecord.h"
#include "DictationUI/Kinds/CustomKindDraft.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Where the Kinds page keeps the user's own kinds. Called from the main
// executor; answers come back there.
class CustomKindsStore {
public:
    virtual ~CustomKindsStore() = default;
    // Every stored kind in the store's order; none when the read failed.
    virtual Task<std::optional<std::vector<CustomKindRecord>>> customKinds() = 0;
    // None when saved; otherwise the message to show ("Give the kind a name.").
    virtual Task<std::optional<std::string>> saveCustomKind(CustomKindDraft draft) = 0;
    // False when nothing was deleted.
    virtual Task<bool> deleteCustomKind(Uuid identifier) = 0;
};

} // namespace quillotte
