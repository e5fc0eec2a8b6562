#pragma once

#include "DictationData/Model/ModelConfiguration.h"
#include "DictationData/Model/ModelError.h"
#include "DictationData/Model/Schema.h"
#include "DictationData/Model/StoreMigration.h"
#include "DictationData/Model/StoreRecovery.h"
#include "DictationData/Model/StoreWriteGate.h"

#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class SqliteDatabase;
namespace platform {
class CloudMirroring;
class CloudMirroringSession;
} // namespace platform

// Where a container keeps its stores and how it opens them.
struct ModelContainerOptions {
    // The process's own container: its stores are <dataFolder>/Store/<name>.sqlite;
    // an application group's are <dataFolder>/Groups/<group>/Store/<name>.sqlite.
    std::filesystem::path dataFolder;
    // The layout version this build writes, and the steps that bring older
    // stores up to it.
    std::int64_t storeVersion = 1;
    std::vector<StoreMigration> migrations;
    // Starts the mirror of a configuration that names a cloud database.
    platform::CloudMirroring* mirroring = nullptr;
};

// The stores of one schema, split by configuration: one SQLite database per
// configuration (a file in WAL mode, or an in-memory database that lives as
// long as the container). Each store worker works through a ModelContext of
// its own, with a connection of its own, over the same container.
//
// Immutable once made: any thread may make contexts from it.
class ModelContainer {
public:
    // How long a write waits for another process's lock on the file before
    // it fails as busy. Short: a store actor that waited longer would hold up
    // every operation queued behind it, reads a dictation needs included.
    // The writers of this process queue on writeGate() instead.
    static constexpr std::chrono::milliseconds lockWait{250};
    // Each connection cuts a store's write-ahead log back to this size when
    // the log starts over, so a long run does not leave it at its largest.
    static constexpr std::int64_t logSizeLimit = 1 << 20;

    // Folds every store file's log into the file and empties it, as the
    // process ends; a log that a reader still needs is left as it is.
    // Logged, never failing. Blocking.
    void foldLogs() const;

    // Opens (or makes) every configuration's store, in order. A file that is
    // no store of ours is moved aside and a new store made in its place; see
    // recoveries(). Errors: storeUnavailable (a file that cannot be opened or
    // made now, which is left as it is), invalidConfiguration (a class in no
    // configuration or in two, an application group name that names none),
    // mirroringFailed (the mirror of a configuration would not start).
    [[nodiscard]] static tl::expected<std::shared_ptr<ModelContainer>, ModelError>
    create(Schema schema, std::vector<ModelConfiguration> configurations, ModelContainerOptions options);

    ~ModelContainer();
    ModelContainer(const ModelContainer&) = delete;
    ModelContainer& operator=(const ModelContainer&) = delete;

    const Schema& schema() const { return schema_; }
    const std::vector<ModelConfiguration>& configurations() const { return configurations_; }
    // The stores found unreadable and moved aside while opening, for the user
    // to be told.
    const std::vector<StoreRecovery>& recoveries() const { return recoveries_; }
    // The file of a configuration's store; none in memory or for an unknown name.
    std::optional<std::filesystem::path> storeFile(std::string_view configurationName) const;
    bool isMirrored(std::string_view configurationName) const;

    // Starts mirroring a configuration into the private database of a cloud
    // container; only while the container is being set up, before any
    // context exists. Errors: mirroringFailed with the mirror's own domain
    // and code; invalidConfiguration for an unknown or in-memory configuration.
    [[nodiscard]] tl::expected<void, ModelError> startMirroring(std::string_view configurationName,
                                                                const std::string& containerIdentifier,
                                                                platform::CloudMirroring& mirroring);

    // Damage found while the stores are in use (SQLite's "database disk image
    // is malformed"). The first report calls the handler, on the reporting
    // thread; from then on no save is written until finishRepair().
    using DamageHandler = std::function<void(const ModelError&)>;
    // Only while the container is being set up, before any context exists.
    void setDamageHandler(DamageHandler handler) { damageHandler_ = std::move(handler); }
    void reportDamage(const ModelError& error);
    bool isDamaged() const { return damaged_; }
    // While repairing, no context can be made (every store actor has let go
    // of its own); finishRepair() lets them make new ones. Unless the stores
    // were mended, nothing more is written and no damage is reported again:
    // a repair is asked for once.
    void beginRepair() { repairing_ = true; }
    bool isRepairing() const { return repairing_; }
    void finishRepair(bool mended);
    // Whether a SQLite failure carried by `error` says the file is damaged.
    static bool isDamage(const ModelError& error);
    std::int64_t storeVersion() const { return storeVersion_; }
    // True the first time only: a repair that found nothing drops the
    // derived tables once, and carries the stores after that.
    bool noteDerivedTablesDropped() const { return !derivedTablesDropped_.exchange(true); }

    // SQLite's own page limit on every store file of every context, to make
    // a full disk in tests (0: no limit). Applied at each context's next write.
    void setPageLimitForTesting(std::int64_t pages) { pageLimit_ = pages; }
    std::int64_t pageLimitForTesting() const { return pageLimit_; }

    // For contexts: how each configuration's store is reached.
    struct Store {
        std::string location;   // a file path, or the in-memory database's URI
        std::string schemaName; // "main" for the first configuration, then "store1", ...
        Uuid identifier;
        bool inMemory = false;
        bool allowsSave = true;
    };
    const std::vector<Store>& stores() const { return stores_; }
    // The store that holds a class; null for a class not in the schema.
    const Store* storeFor(const EntitySchema& entity) const;
    // Every connection of this process that writes to these stores goes through it.
    const std::shared_ptr<StoreWriteGate>& writeGate() const { return writeGate_; }

private:
    ModelContainer() = default;

    Schema schema_;
    std::vector<ModelConfiguration> configurations_;
    std::vector<Store> stores_;
    std::vector<std::size_t> storeOfEntity_; // by position in schema_.entities
    std::vector<StoreRecovery> recoveries_;
    std::shared_ptr<StoreWriteGate> writeGate_ = std::make_shared<StoreWriteGate>();
    std::atomic<std::int64_t> pageLimit_{0};
    std::atomic<bool> damaged_{false};
    std::atomic<bool> repairing_{false};
    mutable std::atomic<bool> derivedTablesDropped_{false};
    DamageHandler damageHandler_;
    std::int64_t storeVersion_ = 1;
    // In-memory stores live while one connection to them is open.
    std::vector<std::unique_ptr<SqliteDatabase>> anchors_;
    std::vector<std::pair<std::string, std::unique_ptr<platform::CloudMirroringSession>>> mirrors_;
};

} // namespace quillotte
