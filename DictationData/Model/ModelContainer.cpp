/*
 * Builds a container in one pass that stops at the first error: it assigns each class to a
 * configuration, opens or makes the stores in configuration order, then starts the mirrors.
 * configurations_ and stores_ run in parallel, so one index names a configuration and its store,
 * and storeOfEntity_ holds such an index for each position in the schema. Once contexts are at
 * work, the damage and repair flags are the shared state: reportDamage() raises the first, and
 * finishRepair() ends the cycle.
 */
#include "DictationData/Model/ModelContainer.h"

#include "DictationData/Model/StoreFile.h"
#include "DictationData/Sqlite/SqliteDatabase.h"

#include "Platform/Cloud/CloudMirroring.h"
#include "Platform/Log/Logger.h"

#include <fmt/format.h>

#include <atomic>
#include <system_error>

namespace quillotte {

namespace {

// An application group names a folder: letters, digits, dots, dashes and
// underscores, and not "." or "..".
bool isGroupName(std::string_view name) {
    // An empty name would add nothing to the path, and "." or ".." would lead to the Groups folder
    // itself or its parent. Path separators fail the character test below.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

ModelError invalid(std::string message) {
    return ModelError{ModelError::Kind::invalidConfiguration, {}, 0, std::move(message)};
}

std::string memoryUri(std::string_view configurationName) {
    // The counter keeps two containers apart when their in-memory configurations share a name: the
    // first URI made in the process holds 1, the next 2.
    static std::atomic<std::uint64_t> next{1};
    // The memdb VFS shares a database among the connections of one process
    // when its name begins with "/".
    return fmt::format("file:/quillotte-memory-{}-{}?vfs=memdb", next.fetch_add(1), configurationName);
}

} // namespace

// Defined here because the unique_ptr members need the complete types that the header only
// declares. Members go in reverse order of declaration, so the mirroring sessions end before the
// anchor connections close.
ModelContainer::~ModelContainer() = default;

tl::expected<std::shared_ptr<ModelContainer>, ModelError>
ModelContainer::create(Schema schema, std::vector<ModelConfiguration> configurations, ModelContainerOptions options) {
    if (configurations.empty()) return tl::unexpected(invalid("A container needs at least one configuration"));
    std::shared_ptr<ModelContainer> container(new ModelContainer());
    // The number of configurations is one past the last valid index and so marks a class as
    // unassigned. With two configurations, 0 and 1 are stores and 2 means none yet.
    container->storeOfEntity_.assign(schema.entities.size(), configurations.size());
    for (std::size_t c = 0; c < configurations.size(); ++c) {
        for (const EntitySchema* entity : configurations[c].schema.entities) {
            bool found = false;
            for (std::size_t e = 0; e < schema.entities.size(); ++e) {
                // Classes are matched by address, not by name: a configuration's schema must point
                // to the same EntitySchema objects as the whole schema.
                if (schema.entities[e] != entity) continue;
                found = true;
                // This also refuses a class listed twice within one configuration, since its first
                // listing has already replaced the marker.
                if (container->storeOfEntity_[e] != configurations.size())
                    return tl::unexpected(invalid(fmt::format("{} is in two configurations", entity->name)));
                container->storeOfEntity_[e] = c;
            }
            if (!found)
                return tl::unexpected(invalid(fmt::format("{} of the configuration {} is not in the schema",
                                                          entity->name, configurations[c].name)));
        }
    }
    for (std::size_t e = 0; e < schema.entities.size(); ++e)
        if (container->storeOfEntity_[e] == configurations.size())
            return tl::unexpected(invalid(fmt::format("{} is in no configuration", schema.entities[e]->name)));

    for (std::size_t c = 0; c < configurations.size(); ++c) {
        const ModelConfiguration& configuration = configurations[c];
        Store store;
        // SQLite itself calls the first database of a connection "main", and contexts open store 0
        // that way. The others are attached under these names, so the second configuration becomes
        // "store1".
        store.schemaName = c == 0 ? "main" : fmt::format("store{}", c);
        store.allowsSave = configuration.allowsSave;
        if (configuration.isStoredInMemoryOnly) {
            store.inMemory = true;
            store.location = memoryUri(configuration.name);
            auto db = SqliteDatabase::open(store.location);
            if (!db)
                return tl::unexpected(ModelError::sqlite(ModelError::Kind::storeUnavailable, db.error(),
                                                         "The in-memory store could not be made"));
            auto identifier = StoreFile::makeInMemory(*db, configuration, options.storeVersion);
            if (!identifier) return tl::unexpected(identifier.error());
            store.identifier = *identifier;
            // Contexts come and go, so this connection is kept to stop the in-memory database from
            // vanishing between them. It is moved only after makeInMemory() has finished using it.
            container->anchors_.push_back(std::make_unique<SqliteDatabase>(std::move(*db)));
        } else {
            std::filesystem::path folder = options.dataFolder;
            if (configuration.groupContainer) {
                if (!isGroupName(*configuration.groupContainer))
                    return tl::unexpected(
                        invalid(fmt::format("There is no application group container named \u201c{}\u201d",
                                            *configuration.groupContainer)));
                // For a group "team.notes" the file ends up in
                // <dataFolder>/Groups/team.notes/Store.
                folder /= std::filesystem::path("Groups") / *configuration.groupContainer;
            }
            folder /= "Store";
            // With an error code the call reports failure without throwing a filesystem error; a
            // folder that already exists is no error.
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            if (ec)
                return tl::unexpected(ModelError{
                    ModelError::Kind::storeUnavailable, "POSIX", ec.value(),
                    fmt::format("The store folder {} could not be made: {}", folder.string(), ec.message())});
            const std::filesystem::path file = folder / (configuration.name + ".sqlite");
            auto opened = StoreFile::open(file, configuration, options.storeVersion, options.migrations);
            if (!opened) return tl::unexpected(opened.error());
            store.location = file.string();
            store.identifier = opened->storeIdentifier;
            if (opened->recovery) container->recoveries_.push_back(std::move(*opened->recovery));
        }
        container->stores_.push_back(std::move(store));
    }
    // The members are filled only now because the loop above still reads the local configurations.
    // They must be in place before the mirrors start, as startMirroring() looks up the name in
    // configurations_ and the file in stores_.
    container->storeVersion_ = options.storeVersion;
    container->schema_ = std::move(schema);
    container->configurations_ = std::move(configurations);
    for (const ModelConfiguration& configuration : container->configurations_) {
        if (!configuration.cloudKitDatabase) continue;
        if (!options.mirroring)
            return tl::unexpected(
                ModelError{ModelError::Kind::mirroringFailed, {}, 0, "No cloud mirror is available to this container"});
        // A copy, so that the argument does not alias the cloudKitDatabase field that
        // startMirroring() assigns.
        const std::string containerIdentifier = *configuration.cloudKitDatabase;
        if (auto started = container->startMirroring(configuration.name, containerIdentifier, *options.mirroring);
            !started)
            return tl::unexpected(started.error());
    }
    return container;
}

void ModelContainer::foldLogs() const {
    for (const Store& store : stores_) {
        if (store.inMemory) continue;
        // Each file gets a short-lived connection of its own, and a store that cannot be opened is
        // skipped so that the remaining logs are still folded.
        auto db = SqliteDatabase::open(store.location, SqliteDatabase::Mode::readWrite);
        if (!db) continue;
        db->setBusyTimeout(lockWait);
        // TRUNCATE waits for writers and empties the log once it is folded in.
        auto done = db->queryInteger("PRAGMA wal_checkpoint(TRUNCATE)");
        if (!done || *done != 0)
            platform::Logger("Store").notice("the log of %{public}s was not folded in: %{public}s", store.location,
                                             done ? std::string("it is in use") : done.error().message);
    }
}

bool ModelContainer::isDamage(const ModelError& error) {
    if (error.domain != "SQLite") return false;
    // Extended SQLite codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) is
    // 256 + 11 and gives 11.
    const long primary = error.code & 0xff;
    return primary == 11 || primary == 26; // SQLITE_CORRUPT, SQLITE_NOTADB
}

void ModelContainer::reportDamage(const ModelError& error) {
    // The damage test comes first, so an ordinary error never sets the flag. The exchange lets a
    // single thread through when several report at once.
    if (!isDamage(error) || damaged_.exchange(true)) return;
    if (damageHandler_) damageHandler_(error);
}

void ModelContainer::finishRepair(bool mended) {
    // damaged_ is cleared before repairing_, so a thread that sees the repair end does not still
    // find the old damage. Without a mend damaged_ stays set, which keeps saves refused and the
    // handler quiet.
    if (mended) damaged_ = false;
    repairing_ = false;
}

std::optional<std::filesystem::path> ModelContainer::storeFile(std::string_view configurationName) const {
    for (std::size_t c = 0; c < configurations_.size(); ++c)
        if (configurations_[c].name == configurationName && !stores_[c].inMemory) return stores_[c].location;
    return std::nullopt;
}

bool ModelContainer::isMirrored(std::string_view configurationName) const {
    for (const auto& [name, session] : mirrors_)
        if (name == configurationName) return true;
    return false;
}

tl::expected<void, ModelError> ModelContainer::startMirroring(std::string_view configurationName,
                                                              const std::string& containerIdentifier,
                                                              platform::CloudMirroring& mirroring) {
    for (std::size_t c = 0; c < configurations_.size(); ++c) {
        if (configurations_[c].name != configurationName) continue;
        // Leaves the loop for the invalidConfiguration error at the end, the same answer as for an
        // unknown name.
        if (stores_[c].inMemory) break;
        auto session = mirroring.startMirroring(containerIdentifier, stores_[c].location);
        if (!session)
            return tl::unexpected(ModelError{ModelError::Kind::mirroringFailed, session.error().domain,
                                             session.error().code, session.error().localizedDescription()});
        // Recorded only once the session has started, so a failed start leaves the configuration
        // as it was.
        configurations_[c].cloudKitDatabase = containerIdentifier;
        mirrors_.emplace_back(configurations_[c].name, std::move(*session));
        return {};
    }
    return tl::unexpected(
        invalid(fmt::format("The configuration {} has no store on disk to mirror", configurationName)));
}

const ModelContainer::Store* ModelContainer::storeFor(const EntitySchema& entity) const {
    // Found by address, as in create(). The pointer refers into stores_ and must not outlive the
    // container.
    for (std::size_t e = 0; e < schema_.entities.size(); ++e)
        if (schema_.entities[e] == &entity) return &stores_[storeOfEntity_[e]];
    return nullptr;
}

} // namespace quillotte
