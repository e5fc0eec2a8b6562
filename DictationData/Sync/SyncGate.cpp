/*
 * Runs a chain of early returns in which the first failing check names the reason, so a caller
 * learns of one obstacle at a time. Blocked and enabled decisions alike carry the container
 * identifier that was asked about.
 */
#include "DictationData/Sync/SyncGate.h"

#include "DictationCore/Text/Normalization.h"

#include <algorithm>

namespace quillotte {

SyncDecision SyncGate::decide(StoreConfiguration::Role role, bool syncEnabled,
                              const std::vector<std::string>& entitledContainers,
                              const std::string& containerIdentifier, std::optional<std::int64_t> storedSchemaVersion,
                              std::int64_t currentSchemaVersion) {
    if (role != StoreConfiguration::Role::leader) return SyncDecision::blocked(SyncBlockReason::notLeader, containerIdentifier);
    if (!syncEnabled) return SyncDecision::blocked(SyncBlockReason::switchedOff, containerIdentifier);
    // Older and newer both block: with a current version of 4, a stored 3 and a stored 5 each
    // fail.
    if (storedSchemaVersion && *storedSchemaVersion != currentSchemaVersion)
        return SyncDecision::blocked(SyncBlockReason::schemaMismatch, containerIdentifier);
    // Must come before the search below: none_of is true for an empty range, so an empty list
    // would otherwise be reported as containerNotEntitled.
    if (entitledContainers.empty()) return SyncDecision::blocked(SyncBlockReason::entitlementMissing, containerIdentifier);
    if (std::none_of(entitledContainers.begin(), entitledContainers.end(),
                     [&](const std::string& entry) { return canonicallyEqual(entry, containerIdentifier); }))
        return SyncDecision::blocked(SyncBlockReason::containerNotEntitled, containerIdentifier);
    return SyncDecision::enabled(containerIdentifier);
}

} // namespace quillotte
