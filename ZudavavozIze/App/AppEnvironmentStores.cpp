/*
 * Opens the data stores and runs the background work on them. openStore makes the container, then
 * the history and personalization stores over it, and a journal of dictations when there is a data
 * folder. If opening fails those members stay empty, and the methods here return early when they
 * lack the store they need. Seeding, relabelling, deny rows and repair are detached coroutines on
 * the pool that hold the stores by shared pointer and report back on the main executor.
 */
#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCore/Apps/InsertionDenyList.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationData/History/CorrectionEventBus.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/StoreFailureText.h"
#include "DictationData/Model/StoreSalvage.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/Sync/SyncedStore.h"
#include "Platform/Entitlements/RuntimeEntitlementReader.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <chrono>

namespace quillotte {

namespace {

// Key of the flag that marks the device relabelling as done; under a different key the migration
// would run once more.
constexpr std::string_view deviceKindMigrationKey = "migration.deviceKind.v1";
// The last round returns before the pause, so five rounds mean at most four pauses of 30 seconds,
// two minutes of waiting in all.
constexpr int seedingRounds = 5;
constexpr Duration seedingPause = seconds(30);

Date dateOf(const WallClock& clock) {
    // A duration in double keeps the fractions of a second that whole seconds would drop.
    return Date::fromUnixSeconds(std::chrono::duration<double>(clock.now().time_since_epoch()).count());
}

// Rows already there (a seeding cut short, the user's own) are left as they
// are. A failure (another process holding the store, a full disk) ends the
// round at once, so a busy store holds the personal store's queue for one
// lock wait only, and the seeding is tried again later; the settings flag is
// set only once every row is in.
Task<void> seedDenyList(platform::Logger log, std::vector<InsertionDenyList::Entry> entries,
                        std::shared_ptr<PersonalizationStore> store, const WallClock* wallClock, ContinuousClock* clock,
                        MainExecutor* main, std::function<void()> seeded) {
    // The loop has no end condition of its own: it ends on success, after the last round, without
    // a clock, or when the pause is cancelled.
    for (int round = 1;; ++round) {
        bool complete = true;
        std::int64_t written = 0;
        // Read anew in each round, so rows written by an earlier round are found and skipped. If
        // the fourth entry fails, the next round finds the first three and goes on with the
        // fourth.
        tl::expected<std::vector<AppStyleOverrideRecord>, AnyError> present = co_await store->appStyleOverrides();
        if (!present) {
            log.error("could not read the deny list: %{public}s", storeFailureText(present.error()));
            complete = false;
        }
        // The complete flag in the condition does two jobs: it keeps a failed read from being
        // dereferenced, and it stops the loop at the first failed save.
        for (std::size_t i = 0; complete && i < entries.size(); ++i) {
            const InsertionDenyList::Entry& entry = entries[i];
            bool found = false;
            for (const AppStyleOverrideRecord& row : *present) found |= row.bundleIdentifier == entry.bundleIdentifier;
            if (found) continue;
            // No tone is set for a seeded row; the last flag marks the app as denied, the same
            // position in which writeDenyRow passes its own value.
            tl::expected<Uuid, AnyError> saved = co_await store->saveAppStyleOverride(
                entry.bundleIdentifier, std::nullopt, true, true, dateOf(*wallClock));
            if (!saved) {
                log.error("could not seed a deny list row: %{public}s", storeFailureText(saved.error()));
                complete = false;
            } else {
                ++written;
            }
        }
        // A round that finds every row present also counts as complete, with zero rows written.
        if (complete) {
            log.notice("seeded %{public}ld deny list rows", static_cast<long>(written));
            // The callback changes a setting, so it runs on the main executor and not on the pool.
            co_await on(*main, std::move(seeded));
            co_return;
        }
        // Without a clock there is no way to wait, so the first failed round is also the last.
        if (round == seedingRounds || !clock) {
            log.error("the deny list is not seeded yet; the next start tries again");
            co_return;
        }
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, seedingPause);
        // A cancelled pause ends the task without the callback, so the seeded flag stays unset.
        if (!slept) co_return;
    }
}

Task<void> relabelDevices(platform::Logger log, std::shared_ptr<HistoryStore> history,
                          std::shared_ptr<PersonalizationStore> personalization) {
    std::int64_t total = 0;
    // Either store may be absent; one that is absent or fails adds nothing to the total.
    if (history) {
        tl::expected<std::int64_t, AnyError> changed = co_await history->relabelDeviceNames();
        if (changed) total += *changed;
    }
    if (personalization) {
        tl::expected<std::int64_t, AnyError> changed = co_await personalization->relabelDeviceNames();
        if (changed) total += *changed;
    }
    log.notice("device kind written over a name on %{public}ld records", static_cast<long>(total));
}

Task<void> writeDenyRow(platform::Logger log, std::shared_ptr<PersonalizationStore> store, std::string bundleIdentifier,
                        bool denied, const WallClock* clock) {
    // Saving takes the tone together with the denial, so the tone of an existing row is looked up
    // first and written back; switching the denial then leaves it unchanged.
    std::optional<AppCategory> tone;
    tl::expected<std::vector<AppStyleOverrideRecord>, AnyError> rows = co_await store->appStyleOverrides();
    if (rows) {
        for (const AppStyleOverrideRecord& row : *rows) {
            if (row.bundleIdentifier == bundleIdentifier) {
                tone = row.toneProfile;
                break;
            }
        }
    }
    tl::expected<Uuid, AnyError> saved =
        co_await store->saveAppStyleOverride(bundleIdentifier, tone, true, denied, dateOf(*clock));
    if (!saved) log.error("could not write a deny list row: %{public}s", storeFailureText(saved.error()));
}

// Dictations whose text an earlier run delivered but whose row it did not
// commit before it ended.
Task<void> writeHeldDictations(platform::Logger log, std::shared_ptr<HistoryStore> store,
                               std::shared_ptr<PendingDictationJournal> journal) {
    tl::expected<std::int64_t, AnyError> written = co_await PendingDictationJournal::writeUnsettled(journal, store);
    // Three outcomes: a failure is logged as an error, a positive count as a notice, and zero is
    // passed over in silence.
    if (!written)
        log.error("could not write the dictations the last run delivered: %{public}s",
                  storeFailureText(written.error()));
    else if (*written > 0)
        log.notice("wrote %{public}ld dictations the last run delivered before it ended",
                   static_cast<long>(*written));
}

// Sets every damaged store file aside and carries what still reads into a
// new one, while no store actor holds a connection; then writes the
// dictations kept in memory meanwhile.
Task<void> repairStores(std::weak_ptr<AppEnvironment> weak, platform::Logger log,
                        std::shared_ptr<ModelContainer> container, std::shared_ptr<HistoryStore> history,
                        std::shared_ptr<PersonalizationStore> personalization, BlockingPool* blocking,
                        MainExecutor* main, std::function<void(std::string)> tell) {
    // The order is the point of this coroutine: the repair is announced, both stores let go of
    // their connections, the files are handled, the repair is declared finished, and only then are
    // the held dictations saved.
    container->beginRepair();
    if (history) co_await history->closeContext();
    if (personalization) co_await personalization->closeContext();
    auto repair = [container](std::stop_token) {
        std::vector<std::string> told;
        // Configurations and stores are matched by index, so both lists must have the same order
        // and length.
        const auto& configurations = container->configurations();
        for (std::size_t i = 0; i < configurations.size(); ++i) {
            const ModelContainer::Store& store = container->stores()[i];
            // A store in memory has no file to set aside.
            if (store.inMemory) continue;
            auto repaired = StoreSalvage::repairIfDamaged(store.location, configurations[i], container->storeVersion(),
                                                          store.identifier);
            // An error means the repair failed, a value means the file was repaired and carries a
            // message, and an empty result means there was nothing to repair.
            if (!repaired)
                told.push_back("History and personal data are not being saved: " + repaired.error().message);
            else if (*repaired)
                told.push_back((*repaired)->message());
        }
        return told;
    };
    // File work blocks, so it runs on the blocking pool while this coroutine waits.
    std::vector<std::string> told = co_await runBlocking(*blocking, repair);
    // Has to come before the save further down, which writes through the same container.
    container->finishRepair();
    std::string message;
    for (const std::string& line : told) {
        log.error("%{public}s", line);
        // Messages are joined with line feeds into one text, because each call of tell replaces
        // the previous problem.
        message += (message.empty() ? "" : "\n") + line;
    }
    if (!message.empty()) {
        std::function<void()> show = [tell, message] { tell(message); };
        co_await on(*main, std::move(show));
    }
    if (history) {
        tl::expected<std::int64_t, AnyError> written = co_await history->saveUnsavedDictations();
        if (written && *written > 0)
            log.notice("wrote %{public}ld dictations kept while the store was damaged", static_cast<long>(*written));
    }
    (void)weak;
}

} // namespace

// Reached through the main executor from the handler that openStore installs. It shows a first
// message at once, and the repair replaces that text when it has something to report.
void AppEnvironment::handleStoreDamage(const std::string& what) {
    if (!modelContainer_) return;
    log_.error("the store is damaged (%{public}s): nothing more is written into it; setting it aside and carrying "
               "over what still reads",
               what);
    storeProblem.set("Quillotte found its data damaged and stopped writing into it; it is setting the file aside "
                     "and carrying over what still reads.");
    Weak weak = weak_from_this();
    std::function<void(std::string)> tell = [weak](std::string message) {
        if (auto self = weak.lock()) self->storeProblem.set(std::move(message));
    };
    spawnDetached(*services_.pool,
                  repairStores(weak, log_, modelContainer_, historyStore_, personalizationStore_, services_.blocking,
                               services_.main, std::move(tell)),
                  Priority::utility);
}

// The stores are built last, after the damage handler is installed and the recoveries have been
// read, so their operations meet a container that is fully set up.
void AppEnvironment::openStore() {
    AppServices& s = services_;
    // An empty data folder selects a store in memory, and further down it also means that no
    // journal is made.
    const platform::RuntimeEntitlementReader entitlements;
    StoreConfiguration configuration =
        s.dataFolder.empty() ? StoreConfiguration::inMemory() : StoreConfiguration::app(settings_.syncEnabled.get());
    SyncedStore::Environment where{s.dataFolder, nullptr, nullptr};
    tl::expected<SyncedStore::Outcome, ModelError> opened =
        SyncedStore::open(configuration, entitlements, std::nullopt, where);
    // The failure is shown to the user and the method returns with both stores still null; later
    // calls check for that.
    if (!opened) {
        log_.error("could not open the store: %{public}s", opened.error().message);
        storeProblem.set("History and personal data are not being saved: " + opened.error().message);
        return;
    }
    modelContainer_ = opened->container;
    {
        // Told on a store thread, at the first damaged page an operation meets.
        Weak weak = weak_from_this();
        MainExecutor* main = s.main;
        // The error is passed by reference, so its message is copied into the posted task, which
        // runs after the handler has returned.
        modelContainer_->setDamageHandler([weak, main](const ModelError& error) {
            main->post([weak, what = error.message] {
                if (auto self = weak.lock()) self->handleStoreDamage(what);
            });
        });
    }
    syncDecision.set(opened->decision);
    startSyncMonitoring();
    // A file that could not be read was set aside, never written over; the
    // user is told where it went.
    std::string told;
    for (const StoreRecovery& recovery : modelContainer_->recoveries()) {
        const std::string message = recovery.message();
        log_.error("%{public}s", message);
        if (!told.empty()) told += "\n";
        told += message;
    }
    if (!told.empty()) storeProblem.set(told);

    // Both stores share one container, but each gets an executor of its own name.
    historyStore_ =
        std::make_shared<HistoryStore>(modelContainer_, s.threadExecutor("quillotte-history"), *s.wallClock);
    personalizationStore_ =
        std::make_shared<PersonalizationStore>(modelContainer_, s.threadExecutor("quillotte-personal"), *s.wallClock);
    if (!s.dataFolder.empty()) {
        pendingDictations_ = std::make_shared<PendingDictationJournal>(std::filesystem::path(s.dataFolder) / "Store" /
                                                                       "PendingDictations.jsonl");
        // Entries still unsettled at this point come from an earlier run; they are written to the
        // history in the background.
        if (!pendingDictations_->unsettled().empty())
            spawnDetached(*s.pool, writeHeldDictations(log_, historyStore_, pendingDictations_), Priority::utility);
    }
    correctionEvents_ = CorrectionEventBus::shared();
}

// The setting is changed only by the callback of a complete seeding. Without a store it stays
// false, and the next start tries again.
void AppEnvironment::seedInsertionDenyListIfNeeded() {
    if (settings_.denyListSeeded.get() || !personalizationStore_) return;
    Weak weak = weak_from_this();
    std::function<void()> seeded = [weak] {
        if (auto self = weak.lock()) self->settings_.denyListSeeded = true;
    };
    spawnDetached(*services_.pool,
                  seedDenyList(log_, InsertionDenyList::entries(), personalizationStore_, services_.wallClock,
                               services_.continuousClock, services_.main, std::move(seeded)),
                  Priority::utility);
}

void AppEnvironment::migrateDeviceKind() {
    const auto& defaults = services_.defaults;
    if (!defaults) return;
    const auto done = defaults->value(deviceKindMigrationKey);
    // Only a stored boolean true counts as done; an absent value, false or another type lets the
    // migration go ahead.
    if (done && std::holds_alternative<bool>(*done) && std::get<bool>(*done)) return;
    // Checked before the flag is written, so a start without stores does not use up the migration.
    if (!historyStore_ && !personalizationStore_) return;
    if (auto set = defaults->setValue(deviceKindMigrationKey, true); !set)
        log_.error("could not note the device-kind migration, code %{public}ld", errorCode(set.error()));
    spawnDetached(*services_.pool, relabelDevices(log_, historyStore_, personalizationStore_), Priority::utility);
}

// Returns at once and writes in the background; without a personalization store the request is
// dropped, and a failed write is only logged.
void AppEnvironment::setInsertionDenied(bool denied, std::string bundleIdentifier) {
    if (!personalizationStore_) return;
    spawnDetached(*services_.pool,
                  writeDenyRow(log_, personalizationStore_, std::move(bundleIdentifier), denied, services_.wallClock),
                  Priority::utility);
}

} // namespace quillotte
