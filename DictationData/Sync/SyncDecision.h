#pragma once

#include "DictationData/Sync/SyncBlockReason.h"

#include <optional>
#include <string>

namespace quillotte {

// Whether the synced configuration may be mirrored, and if not, why.
struct SyncDecision {
    bool isEnabled = false;
    // The container the decision is about, kept in a blocked one too.
    std::string containerIdentifier;
    // Absent exactly when isEnabled.
    std::optional<SyncBlockReason> reason;

    static SyncDecision blocked(SyncBlockReason reason, std::string containerIdentifier);
    static SyncDecision enabled(std::string containerIdentifier);

    friend bool operator==(const SyncDecision& a, const SyncDecision& b);
};

} // namespace quillotte
