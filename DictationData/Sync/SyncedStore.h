#pragma once

#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelError.h"
#include "DictationData/Store/StoreConfiguration.h"
#include "DictationData/Sync/SyncDecision.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace quillotte {

namespace platform {
class ApplicationGroupContainers;
class CloudMirroring;
class EntitlementReading;
} // namespace platform

// Opening the application's store, once per run: the sync gate decides
// whether the synced configuration may be mirrored; a mirrored container that
// will not open falls back to a local-only one.
namespace SyncedStore {

// What opening needs of the system.
struct Environment {
    std::filesystem::path dataFolder; // the process's own container
    const platform::ApplicationGroupContainers* groups = nullptr;
    platform::CloudMirroring* mirroring = nullptr;
};

struct Outcome {
    std::shared_ptr<ModelContainer> container;
    // The decision in force: enabled only when the mirrored container opened.
    SyncDecision decision;
};

// Logs (category "Sync") "sync off: %{public}s" with the reason, "sync on,
// container %{public}s", or "the mirrored store would not open, falling back
// to local: %{public}ld" with the mirror's error code. Fails with the
// framework's error only when not even a local-only container opens. Stores
// that were moved aside are in the container's recoveries().
[[nodiscard]] tl::expected<Outcome, ModelError> open(const StoreConfiguration& configuration,
                                                     const platform::EntitlementReading& entitlements,
                                                     std::optional<std::int64_t> storedSchemaVersion,
                                                     const Environment& environment);

// The container over both configurations, with the synced one mirrored into
// `cloudKitDatabase` when one is given.
[[nodiscard]] tl::expected<std::shared_ptr<ModelContainer>, ModelError> makeContainer(
    const StoreConfiguration& configuration, std::optional<std::string> cloudKitDatabase,
    const Environment& environment);

// The configuration's application group when the process may use it; none
// (the process's own container) otherwise, logged when a group was asked for.
std::optional<std::string> groupContainer(const StoreConfiguration& configuration,
                                          const platform::ApplicationGroupContainers* groups);

} // namespace SyncedStore

} // namespace quillotte
