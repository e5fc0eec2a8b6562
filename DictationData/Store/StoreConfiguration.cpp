/*
 * Builds the ready-made store configurations and compares them. The values are given by position,
 * in the order the struct declares its members; the container and group identifiers are neighbours
 * of the same type, so swapping them would still compile.
 */
#include "DictationData/Store/StoreConfiguration.h"

#include "DictationData/Model/SchemaRules.h"

#include "DictationCore/Text/CanonicalEquality.h"

namespace quillotte {

const StoreConfiguration& StoreConfiguration::local() {
    static const StoreConfiguration configuration{Role::leader, false, std::nullopt, std::nullopt, std::nullopt};
    return configuration;
}

const StoreConfiguration& StoreConfiguration::inMemory() {
    static const StoreConfiguration configuration{Role::ephemeral, false, std::nullopt, std::nullopt, std::nullopt};
    return configuration;
}

StoreConfiguration StoreConfiguration::app(bool syncEnabled) {
    return StoreConfiguration{Role::leader, syncEnabled, std::string(SchemaRules::cloudKitContainerIdentifier),
                              std::nullopt, std::nullopt};
}

StoreConfiguration StoreConfiguration::leader(std::string appGroup, bool syncEnabled, std::string containerIdentifier) {
    // The parameters come in a different order from the members: the container identifier goes in
    // before the group.
    return StoreConfiguration{Role::leader, syncEnabled, std::move(containerIdentifier), std::move(appGroup),
                              std::nullopt};
}

StoreConfiguration StoreConfiguration::follower(std::string appGroup) {
    // With sync off and no container identifier, a follower carries no request for mirroring.
    return StoreConfiguration{Role::follower, false, std::nullopt, std::move(appGroup), std::nullopt};
}

bool operator==(const StoreConfiguration& a, const StoreConfiguration& b) {
    // The directory compares as a path, without canonical equivalence, so two Unicode spellings of
    // one folder name are different there.
    return a.role == b.role && a.syncEnabled == b.syncEnabled &&
           canonicallyEqualOptional(a.cloudKitContainerIdentifier, b.cloudKitContainerIdentifier) &&
           canonicallyEqualOptional(a.appGroupIdentifier, b.appGroupIdentifier) && a.directoryURL == b.directoryURL;
}

} // namespace quillotte
