#pragma once

#include "DictationData/Sync/SyncBlockReason.h"
#include "DictationData/Sync/SyncStatus.h"

#include "DictationCore/Calendar/Date.h"

#include <optional>
#include <string>
#include <string_view>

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

    // The status line's sentence for this decision alone, with no account
    // or activity: the reason's sentence, or that of a sync yet to start.
    std::string statusSentence(SyncDeviceKind device, Date now, std::string_view locale) const;

    friend bool operator==(const SyncDecision& a, const SyncDecision& b);
};

} // namespace quillotte
