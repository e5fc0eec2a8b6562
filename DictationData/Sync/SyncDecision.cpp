/*
 * Builds and compares sync decisions; the two factories keep the flag and the reason consistent,
 * so a decision made through them has a reason only when blocked.
 */
#include "DictationData/Sync/SyncDecision.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

SyncDecision SyncDecision::blocked(SyncBlockReason reason, std::string containerIdentifier) {
    return SyncDecision{false, std::move(containerIdentifier), reason};
}

SyncDecision SyncDecision::enabled(std::string containerIdentifier) {
    return SyncDecision{true, std::move(containerIdentifier), std::nullopt};
}

bool operator==(const SyncDecision& a, const SyncDecision& b) {
    // Identifiers are compared by canonical equality, not byte for byte.
    return a.isEnabled == b.isEnabled && canonicallyEqual(a.containerIdentifier, b.containerIdentifier) &&
           a.reason == b.reason;
}

} // namespace quillotte
