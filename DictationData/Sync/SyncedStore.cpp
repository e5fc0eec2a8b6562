/*
 * Opens the store and returns it with the sync decision that actually holds. open asks the gate
 * first, but a blocked decision only turns syncing off: the container is opened in either case,
 * through makeContainer and without a cloud database. When the gate allows syncing, the mirror is
 * started afterwards on the container that is already open. If it does not start, the decision
 * becomes storeRefusedSync while the container is kept.
 */
#include "DictationData/Sync/SyncedStore.h"

#include "DictationData/Model/SchemaRules.h"
#include "DictationData/Store/DictationStore.h"
#include "DictationData/Sync/SyncGate.h"

#include "Platform/Entitlements/ApplicationGroupContainers.h"
#include "Platform/Entitlements/EntitlementReading.h"
#include "Platform/Log/Logger.h"

namespace quillotte {

std::optional<std::string> SyncedStore::groupContainer(const StoreConfiguration& configuration,
                                                       const platform::ApplicationGroupContainers* groups) {
    // With no group configured there is nothing to report, so this returns before the notice.
    if (!configuration.appGroupIdentifier) return std::nullopt;
    // A null groups counts as a group that is not available: it ends in the same notice and the
    // same nullopt.
    if (groups && groups->containerFor(*configuration.appGroupIdentifier)) return configuration.appGroupIdentifier;
    platform::Logger("Sync").notice(
        "app group %{public}s is not in the entitlements; opening the store in this process's own container",
        *configuration.appGroupIdentifier);
    return std::nullopt;
}

// An unavailable group is not an error here: groupContainer then yields nullopt and the container
// is still created. It is asked on each call, so a second attempt can log its notice again.
tl::expected<std::shared_ptr<ModelContainer>, ModelError> SyncedStore::makeContainer(
    const StoreConfiguration& configuration, std::optional<std::string> cloudKitDatabase,
    const Environment& environment) {
    ModelContainerOptions options;
    options.dataFolder = environment.dataFolder;
    options.mirroring = environment.mirroring;
    return ModelContainer::create(
        DictationStore::schema(),
        DictationStore::configurations(configuration, groupContainer(configuration, environment.groups),
                                       std::move(cloudKitDatabase)),
        std::move(options));
}

tl::expected<SyncedStore::Outcome, ModelError> SyncedStore::open(const StoreConfiguration& configuration,
                                                                 const platform::EntitlementReading& entitlements,
                                                                 std::optional<std::int64_t> storedSchemaVersion,
                                                                 const Environment& environment) {
    const platform::Logger log("Sync");
    const std::vector<std::string> entitled = entitlements.cloudKitContainers();
    // The configuration's own identifier wins over the one in SchemaRules. This one string goes to
    // the gate, to startMirroring and into the decision, so all three speak of the same container.
    const std::string containerIdentifier =
        configuration.cloudKitContainerIdentifier.value_or(std::string(SchemaRules::cloudKitContainerIdentifier));
    SyncDecision decision = SyncGate::decide(configuration.role, configuration.syncEnabled, entitled,
                                             containerIdentifier, storedSchemaVersion, SchemaRules::schemaVersion);
    if (decision.reason) {
        log.notice("sync off: %{public}s", std::string(rawValue(*decision.reason)));
        // The gate's reason is returned beside a usable container; only a container that does not
        // open makes this branch fail.
        auto container = makeContainer(configuration, std::nullopt, environment);
        if (!container) return tl::unexpected(container.error());
        return Outcome{std::move(*container), std::move(decision)};
    }
    // The stores open first and the mirror starts on them; when the mirror
    // will not start, the same local-only container serves: a second open
    // would find the damaged store already moved aside and tell the user
    // nothing of it.
    auto container = makeContainer(configuration, std::nullopt, environment);
    if (container) {
        // Starts out as an error, so a null environment.mirroring takes the same fallback as a
        // mirror that refuses to start, and mirrored.error() below has a value in both cases.
        tl::expected<void, ModelError> mirrored = tl::unexpected(
            ModelError{ModelError::Kind::mirroringFailed, {}, 0, "No cloud mirror is available on this system"});
        if (environment.mirroring)
            mirrored = (*container)->startMirroring(DictationStore::syncedConfigurationName, containerIdentifier,
                                                    *environment.mirroring);
        // Only here does the gate's enabled decision leave this function unchanged.
        if (mirrored) {
            log.notice("sync on, container %{public}s", containerIdentifier);
            return Outcome{std::move(*container), std::move(decision)};
        }
        log.error("the mirrored store would not open, falling back to local: %{public}ld", mirrored.error().code);
        return Outcome{std::move(*container),
                       SyncDecision::blocked(SyncBlockReason::storeRefusedSync, containerIdentifier)};
    }
    log.error("the mirrored store would not open, falling back to local: %{public}ld", container.error().code);
    auto local = makeContainer(configuration, std::nullopt, environment);
    // The caller gets the error of this last attempt; of the first one only the code is kept, in
    // the log.
    if (!local) return tl::unexpected(local.error());
    return Outcome{std::move(*local), SyncDecision::blocked(SyncBlockReason::storeRefusedSync, containerIdentifier)};
}

} // namespace quillotte
