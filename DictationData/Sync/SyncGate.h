#pragma once

#include "DictationData/Store/StoreConfiguration.h"
#include "DictationData/Sync/SyncDecision.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Whether this process may mirror the synced store: a pure decision over
// plain values, checked in this order: the role (notLeader), the switch
// (switchedOff), a recorded schema version other than the current one
// (schemaMismatch; an absent one passes), an empty entitlement list
// (entitlementMissing), a list without the container, compared exactly
// (containerNotEntitled).
namespace SyncGate {

SyncDecision decide(StoreConfiguration::Role role, bool syncEnabled, const std::vector<std::string>& entitledContainers,
                    const std::string& containerIdentifier, std::optional<std::int64_t> storedSchemaVersion,
                    std::int64_t currentSchemaVersion);

} // namespace SyncGate

} // namespace quillotte
