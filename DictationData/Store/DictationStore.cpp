/*
 * Lists the model classes, splits them into a synced and a local configuration and opens one
 * container over both. The full schema and the two partial ones are built from the same two lists,
 * so a model added to a list reaches both the container's schema and its configuration. The list a
 * model stands in also decides whether a CloudKit database can apply to it.
 */
#include "DictationData/Store/DictationStore.h"

#include "DictationData/Models/AppStyleOverride.h"
#include "DictationData/Models/CleanupRule.h"
#include "DictationData/Models/CustomKind.h"
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Models/DictionaryTerm.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Models/LearnedRuleExample.h"
#include "DictationData/Models/LocalAudioClip.h"
#include "DictationData/Models/Snippet.h"
#include "DictationData/Models/SpeakerProfile.h"
#include "DictationData/Models/SyncedSettings.h"

#include "Platform/Log/Logger.h"
#include "Platform/Paths/Paths.h"

namespace quillotte {

const std::vector<const EntitySchema*>& DictationStore::syncedModels() {
    // Built on the first call and shared afterwards, so callers may keep the reference. It holds
    // addresses, not copies, which means the objects entity() refers to must outlive it.
    static const std::vector<const EntitySchema*> models{
        &Dictation::entity(),      &DictionaryTerm::entity(),     &Snippet::entity(),
        &CleanupRule::entity(),    &LearnedRule::entity(),        &LearnedRuleExample::entity(),
        &SpeakerProfile::entity(), &AppStyleOverride::entity(),   &SyncedSettings::entity(),
        &CustomKind::entity(),
    };
    return models;
}

const std::vector<const EntitySchema*>& DictationStore::localModels() {
    static const std::vector<const EntitySchema*> models{&LocalAudioClip::entity(), &DailyRollup::entity()};
    return models;
}

Schema DictationStore::schema() {
    Schema full{syncedModels(), schemaVersion};
    // The insert works on this schema's own copy and leaves the shared lists as they are: ten
    // synced models plus two local ones give twelve entities.
    full.entities.insert(full.entities.end(), localModels().begin(), localModels().end());
    return full;
}

std::vector<ModelConfiguration> DictationStore::configurations(const StoreConfiguration& configuration,
                                                               std::optional<std::string> groupContainer,
                                                               std::optional<std::string> cloudKitDatabase) {
    // The group container is copied here because the local configuration still needs it. The
    // CloudKit database is used just once, so it can be moved.
    ModelConfiguration synced{std::string(syncedConfigurationName), Schema{syncedModels(), schemaVersion},
                              configuration.isInMemory(), true, groupContainer, std::move(cloudKitDatabase)};
    // The group container is moved in this, its last use. The nullopt sits where the synced
    // configuration has its CloudKit database, so one given by the caller does not reach the local
    // models.
    ModelConfiguration local{std::string(localConfigurationName),
                             Schema{localModels(), schemaVersion},
                             configuration.isInMemory(),
                             true,
                             std::move(groupContainer),
                             std::nullopt,
                             {std::string(DailyRollup::entity().name)}};
    return {std::move(synced), std::move(local)};
}

tl::expected<std::shared_ptr<ModelContainer>, ModelError> DictationStore::makeContainer(
    const StoreConfiguration& configuration) {
    return makeContainer(configuration, platform::Paths::current().data());
}

tl::expected<std::shared_ptr<ModelContainer>, ModelError> DictationStore::makeContainer(
    const StoreConfiguration& configuration, const std::filesystem::path& dataFolder) {
    const platform::Logger log("Store");
    if (configuration.syncEnabled) log.notice("sync requested but CloudKit stays off in phase 1");
    ModelContainerOptions options;
    options.dataFolder = dataFolder;
    // The nullopt is passed whatever syncEnabled says. Just the in-memory role and the group
    // identifier shape the configurations, so a leader and a follower of the same group get equal
    // ones.
    return ModelContainer::create(schema(), configurations(configuration, configuration.appGroupIdentifier, std::nullopt),
                                  std::move(options));
}

} // namespace quillotte
