#pragma once

#include "DictationData/Model/ModelConfiguration.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelError.h"
#include "DictationData/Model/Schema.h"
#include "DictationData/Store/StoreConfiguration.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The store's model classes and its two configurations: "Synced" (the
// personal data, which may be mirrored to iCloud) and "Local" (what stays
// on this computer). On disk each is one SQLite file under the data folder:
// Store/Synced.sqlite and Store/Local.sqlite.
namespace DictationStore {

inline constexpr std::string_view syncedConfigurationName = "Synced";
inline constexpr std::string_view localConfigurationName = "Local";
inline constexpr std::string_view cloudKitContainerIdentifier = "iCloud.com.zop.quillotte";
inline constexpr SchemaVersion schemaVersion{1, 0, 0};

// Dictation, DictionaryTerm, Snippet, CleanupRule, LearnedRule,
// LearnedRuleExample, SpeakerProfile, AppStyleOverride, SyncedSettings, CustomKind.
const std::vector<const EntitySchema*>& syncedModels();
// LocalAudioClip, DailyRollup.
const std::vector<const EntitySchema*>& localModels();
// The synced models, then the local ones, at version 1.0.0.
Schema schema();

// The two configurations for a configuration of the store: in memory for an
// ephemeral role, in the group's container when one is given, the synced one
// mirrored into `cloudKitDatabase` when one is given (the local one never).
std::vector<ModelConfiguration> configurations(const StoreConfiguration& configuration,
                                               std::optional<std::string> groupContainer,
                                               std::optional<std::string> cloudKitDatabase);

// A container over both configurations, never mirrored, in the process's
// own data folder (Paths); the framework's error is passed on unchanged. A
// requested sync is only logged: "sync requested but CloudKit stays off in
// phase 1".
[[nodiscard]] tl::expected<std::shared_ptr<ModelContainer>, ModelError> makeContainer(
    const StoreConfiguration& configuration);
[[nodiscard]] tl::expected<std::shared_ptr<ModelContainer>, ModelError> makeContainer(
    const StoreConfiguration& configuration, const std::filesystem::path& dataFolder);

} // namespace DictationStore

} // namespace quillotte
