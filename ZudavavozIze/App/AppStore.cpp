#include "ZudavavozIze/App/AppStore.h"

#include "DictationCore/Apps/InsertionDenyList.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationData/History/CorrectionEventBus.h"
#include "DictationData/History/HistorySql.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/StoreFailureText.h"
#include "DictationData/Model/StoreIntegrity.h"
#include "DictationData/Model/StoreRepair.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/Sync/SyncedStore.h"
#include "Platform/Entitlements/RuntimeEntitlementReader.h"
#include "ZudavavozIze/App/UnsavedHistoryRows.h"
#include "ZudavavozIze/Session/HistoryStoreAdapter.h"
#include "ZudavavozIze/Session/HistoryWriteTracker.h"
#include "ZudavavozIze/Session/PersonalizationAdapter.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <unistd.h>

namespace quillotte {

// The check's and the repair's work on the store files, on the blocking
// threads: the store waits for what is running when it goes, and none starts
// after that.
class StoreFileWork {
public:
    // Entered while the work runs; false: the store has gone, do nothing.
    class Entry {
    public:
        explicit Entry(StoreFileWork& work) : work_(work), entered_(work.enter()) {}
        ~Entry() {
            if (entered_) work_.leave();
        }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        explicit operator bool() const { return entered_; }

    private:
        StoreFileWork& work_;
        bool entered_;
    };

    // No work starts from now on; returns once none runs.
    void end() {
        std::unique_lock lock(mutex_);
        ended_ = true;
        waitingInProcess.fetch_add(1);
        left_.wait(lock, [this] { return running_ == 0; });
        waitingInProcess.fetch_sub(1);
    }

    // Of every store of the process: the work running, and the stores
    // waiting in end().
    static inline std::atomic<std::int64_t> runningInProcess{0};
    static inline std::atomic<std::int64_t> waitingInProcess{0};

private:
    bool enter() {
        std::lock_guard lock(mutex_);
        if (ended_) return false;
        ++running_;
        runningInProcess.fetch_add(1);
        return true;
    }
    void leave() {
        {
            std::lock_guard lock(mutex_);
            --running_;
            runningInProcess.fetch_sub(1);
        }
        left_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable left_;
    int running_ = 0;
    bool ended_ = false;
};

namespace {

constexpr std::string_view deviceKindMigrationKey = "migration.deviceKind.v1";
constexpr int seedingRounds = 5;
constexpr Duration seedingPause = seconds(30);

Date dateOf(const WallClock& clock) {
    return Date::fromUnixSeconds(std::chrono::duration<double>(clock.now().time_since_epoch()).count());
}

// Rows already there (a seeding cut short, the user's own) are left as they
// are. A failure (another process holding the store, a full disk) ends the
// round at once, so a busy store holds the personal store's queue for one
// lock wait only, and the seeding is tried again later; the settings flag is
// set only once every row is in.
// Retried, not once only: a lost row would leave a password manager open to typed dictation for good.
Task<void> seedDenyList(platform::Logger log, std::vector<InsertionDenyList::Entry> entries,
                        std::shared_ptr<PersonalizationStore> store, const WallClock* wallClock, ContinuousClock* clock,
                        MainExecutor* main, std::function<void()> seeded) {
    for (int round = 1;; ++round) {
        bool complete = true;
        tl::expected<std::vector<AppStyleOverrideRecord>, AnyError> present = co_await store->appStyleOverrides();
        if (!present) {
            log.error("could not read the deny list: %{public}s", storeFailureText(present.error()));
            complete = false;
        }
        for (std::size_t i = 0; complete && i < entries.size(); ++i) {
            const InsertionDenyList::Entry& entry = entries[i];
            bool found = false;
            for (const AppStyleOverrideRecord& row : *present) found |= row.bundleIdentifier == entry.bundleIdentifier;
            if (found) continue;
            tl::expected<Uuid, AnyError> saved = co_await store->saveAppStyleOverride(
                entry.bundleIdentifier, std::nullopt, true, true, dateOf(*wallClock));
            if (!saved) {
                log.error("could not seed a deny list row, code %{public}ld", saved.error().code());
                complete = false;
            }
        }
        if (complete) {
            log.notice("seeded %{public}ld deny list rows", static_cast<long>(entries.size()));
            co_await on(*main, std::move(seeded));
            co_return;
        }
        if (round == seedingRounds || !clock) {
            log.error("the deny list is not seeded yet; the next start tries again");
            co_return;
        }
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, seedingPause);
        if (!slept) co_return;
    }
}

Task<void> relabelDevices(platform::Logger log, std::shared_ptr<HistoryStore> history,
                          std::shared_ptr<PersonalizationStore> personalization) {
    std::int64_t total = 0;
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
    if (!saved) log.error("could not write a deny list row, code %{public}ld", saved.error().code());
}

// Dictations whose text an earlier run delivered but whose row it did not
// commit before it ended.
Task<void> writeHeldDictations(platform::Logger log, std::shared_ptr<HistoryStore> store,
                               std::shared_ptr<PendingDictationJournal> journal) {
    tl::expected<std::int64_t, AnyError> written = co_await PendingDictationJournal::writeUnsettled(journal, store);
    if (!written)
        log.error("could not write the dictations the last run delivered: %{public}s",
                  storeFailureText(written.error()));
    else if (*written > 0)
        log.notice("wrote %{public}ld dictations the last run delivered before it ended", static_cast<long>(*written));
}

// Mends every damaged store file while no store actor holds a connection:
// indexes made again in place, a file whose rows are damaged set aside and
// what still reads carried into a new one; then writes the dictations kept
// in memory meanwhile. `tell` gets what the user is to read, none when
// nothing was lost or set aside.
Task<void> repairStores(platform::Logger log, std::shared_ptr<ModelContainer> container,
                        std::shared_ptr<HistoryStore> history, std::shared_ptr<PersonalizationStore> personalization,
                        BlockingPool* blocking, std::shared_ptr<StoreFileWork> files, MainExecutor* main,
                        const WallClock* clock, std::function<void(std::optional<std::string>)> tell) {
    container->beginRepair();
    if (history) co_await history->closeContext();
    if (personalization) co_await personalization->closeContext();
    auto repair = [container, files](std::stop_token) -> std::optional<StoreRepair::Outcome> {
        StoreFileWork::Entry entered(*files);
        if (!entered) return std::nullopt;
        return StoreRepair::repairDamaged(*container, HistorySql::derivedTables());
    };
    std::optional<StoreRepair::Outcome> repaired = co_await runBlocking(*blocking, repair);
    // The store went first: nothing was mended and nobody is told.
    if (!repaired) {
        container->finishRepair(false);
        co_return;
    }
    const StoreRepair::Outcome& outcome = *repaired;
    container->finishRepair(outcome.mended());
    if (isCancelled()) co_return;
    for (const std::string& line : outcome.mendedInPlace) log.notice("the store is mended: %{public}s", line);
    bool remade = false;
    if (history && outcome.mended()) {
        tl::expected<std::int64_t, AnyError> written = co_await history->saveUnsavedDictations();
        if (written && *written > 0)
            log.notice("wrote %{public}ld dictations kept while the store was damaged", static_cast<long>(*written));
        // Day roll-ups that did not read come back from the dictations.
        tl::expected<std::int64_t, AnyError> rebuilt = co_await history->rebuildDailyRollups("Mac", dateOf(*clock));
        if (!rebuilt)
            log.error("could not rebuild the roll-ups after the repair: %{public}s", storeFailureText(rebuilt.error()));
        remade = rebuilt.has_value();
    }
    // Rows to be made again that were not (the rebuild did not run, or the
    // dictations they come from were lost as well) are lost.
    const auto madeFromIsGone = [&](const StoreRecovery& of) {
        return std::any_of(outcome.recoveries.begin(), outcome.recoveries.end(), [&](const StoreRecovery& r) {
            return &r != &of && (!r.carried || r.carried->unreadable > 0 || r.carried->uncounted);
        });
    };
    std::vector<std::string> told;
    for (const StoreRecovery& recovery : outcome.recoveries) {
        StoreRecovery said = recovery;
        if (said.carried && said.carried->hasRemade() && (!remade || madeFromIsGone(recovery)))
            said.carried = said.carried->remadeLost();
        told.push_back(said.message());
    }
    for (const ModelError& failure : outcome.failures)
        told.push_back("History and personal data are not being saved: " + failure.message);
    std::optional<std::string> message;
    for (const std::string& line : told) {
        log.error("%{public}s", line);
        message = message ? *message + "\n" + line : line;
    }
    // Handed over, not awaited: the store's owner may be waiting for this
    // task on the main thread.
    main->post([tell, message] { tell(message); });
}

// The check at start, on a connection of its own; damage it finds is
// reported to the container, whose handler has it mended.
Task<void> checkStoresAtStart(std::shared_ptr<ModelContainer> container, BlockingPool* blocking,
                              std::shared_ptr<StoreFileWork> files) {
    auto check = [container, files](std::stop_token) {
        StoreFileWork::Entry entered(*files);
        if (entered) StoreIntegrity::checkAtStart(*container, HistorySql::largeTables());
    };
    co_await runBlocking(*blocking, check);
}

// The rows kept in memory, written; how many are still kept.
Task<tl::expected<std::int64_t, AnyError>> saveKeptRows(std::shared_ptr<HistoryStore> store) {
    tl::expected<std::int64_t, AnyError> written = co_await store->saveUnsavedDictations();
    if (!written) co_return tl::unexpected(written.error());
    tl::expected<std::int64_t, AnyError> left = co_await store->unsavedDictationCount();
    co_return left;
}

// The roll-ups made again from the dictations, for the rows that did not
// read in a file set aside at open; told again, as lost, when that fails.
Task<void> remakeRollups(platform::Logger log, std::shared_ptr<HistoryStore> history, Date now, MainExecutor* main,
                         std::function<void()> tellLost) {
    tl::expected<std::int64_t, AnyError> rebuilt = co_await history->rebuildDailyRollups("Mac", now);
    if (rebuilt) {
        log.notice("made the roll-ups again from the history after the damage: %{public}ld days",
                   static_cast<long>(*rebuilt));
        co_return;
    }
    log.error("could not make the roll-ups again after the damage: %{public}s", storeFailureText(rebuilt.error()));
    co_await on(*main, std::move(tellLost));
}

// Rebuilds until no written row waits for one (a row still being written
// when the first began), a few rounds at most.
Task<void> rebuildBeforeQuit(std::shared_ptr<HistoryStore> history, std::shared_ptr<HistoryWriteTracker> writes,
                             Date now, std::vector<TaskHandle<void>> fileWork,
                             std::shared_ptr<std::promise<tl::expected<std::int64_t, AnyError>>> done) {
    // A repair under way (damage the last write met) refuses the rebuild
    // until it ends: waited for, so the last dictation is in its day's
    // roll-up when the process ends.
    for (const TaskHandle<void>& work : fileWork) co_await work.join();
    tl::expected<std::int64_t, AnyError> rebuilt = std::int64_t{0};
    for (int round = 0; round < 3 && writes->owesWork(); ++round) {
        const std::uint64_t covered = writes->rebuildStarted();
        rebuilt = co_await history->rebuildDailyRollups("Mac", now);
        if (!rebuilt) break;
        writes->rebuildEnded(covered);
    }
    done->set_value(rebuilt);
}

Task<void> settleKeptRows(std::shared_ptr<HistoryStore> store,
                          std::shared_ptr<std::promise<tl::expected<std::int64_t, AnyError>>> settled) {
    tl::expected<std::int64_t, AnyError> left = co_await saveKeptRows(store);
    settled->set_value(left);
}

} // namespace

std::shared_ptr<AppStore> AppStore::make(Dependencies dependencies) {
    return std::shared_ptr<AppStore>(new AppStore(std::move(dependencies)));
}

AppStore::AppStore(Dependencies dependencies)
    : d_(std::move(dependencies)), writes_(std::make_shared<HistoryWriteTracker>()),
      files_(std::make_shared<StoreFileWork>()) {}

AppStore::~AppStore() { endFileWork(); }

std::int64_t AppStore::fileWorkRunningForTesting() { return StoreFileWork::runningInProcess.load(); }

std::int64_t AppStore::storesWaitingForFileWorkForTesting() { return StoreFileWork::waitingInProcess.load(); }

void AppStore::startFileWork(Task<void> work) {
    std::erase_if(fileWork_, [](const TaskHandle<void>& h) { return h.isFinished(); });
    fileWork_.push_back(spawn(d_.pool, std::move(work), Priority::utility));
}

void AppStore::endFileWork() {
    // A task of the check or the repair that is not on a blocking thread now
    // finds itself cancelled and ends at its next step, without the files; the
    // one that is, is waited for. Waiting for more would need the executors,
    // which the thread destroying the store may be the one to serve.
    for (const TaskHandle<void>& h : fileWork_) h.cancel();
    fileWork_.clear();
    files_->end();
}

void AppStore::handleDamage(const std::string& what) {
    if (!container_) return;
    log_.error("the store is damaged (%{public}s): nothing more is written into it until it is mended", what);
    problem.set("Quillotte found its data damaged and is mending it.");
    // A dictation whose row the damage kept out is told as lost only if the
    // mend does not save it.
    if (unsavedRows_) unsavedRows_->setMending(true);
    std::function<void(std::optional<std::string>)> tell = [weak =
                                                                weak_from_this()](std::optional<std::string> message) {
        auto self = weak.lock();
        if (!self) return;
        self->problem.set(std::move(message));
        if (self->unsavedRows_) self->unsavedRows_->setMending(false);
    };
    startFileWork(repairStores(log_, container_, history_, personalization_, &d_.blocking, files_, &d_.main,
                               &d_.wallClock, std::move(tell)));
}

void AppStore::open() {
    const platform::RuntimeEntitlementReader entitlements;
    StoreConfiguration configuration =
        d_.dataFolder.empty() ? StoreConfiguration::inMemory() : StoreConfiguration::app(d_.settings.syncEnabled.get());
    SyncedStore::Environment where{d_.dataFolder, nullptr, nullptr};
    tl::expected<SyncedStore::Outcome, ModelError> opened =
        SyncedStore::open(configuration, entitlements, std::nullopt, where);
    if (!opened) {
        log_.error("could not open the store: %{public}s", opened.error().message);
        // Said to the user as well: running on without a word would lose every dictation's history unseen.
        std::string told = "History and personal data are not being saved: " + opened.error().message;
        // Each dictation is kept in the journal beside the store, and the
        // next start whose store opens writes it there.
        if (!d_.dataFolder.empty()) {
            const std::filesystem::path folder = d_.dataFolder / "Store";
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            if (!ec && ::access(folder.c_str(), W_OK) == 0) {
                pendingDictations_ = std::make_shared<PendingDictationJournal>(folder / "PendingDictations.jsonl");
                if (!told.ends_with('.')) told += '.';
                told += " Dictations are kept in " + (folder / "PendingDictations.jsonl").string() +
                        " and go into the history at the next start whose store opens.";
                log_.notice("dictations are kept in %{public}s until the store opens",
                            (folder / "PendingDictations.jsonl").string());
            }
        }
        problem.set(told);
        return;
    }
    container_ = opened->container;
    {
        // Told on a store thread, at the first damaged page an operation meets.
        std::weak_ptr<AppStore> weak = weak_from_this();
        MainExecutor* main = &d_.main;
        container_->setDamageHandler([weak, main](const ModelError& error) {
            main->post([weak, what = error.message] {
                if (auto self = weak.lock()) self->handleDamage(what);
            });
        });
    }
    syncDecision_ = opened->decision;
    // A file that could not be read was set aside, never written over; the
    // user is told where it went.
    const std::optional<std::string> told = recoveriesText(true);
    if (told) {
        log_.error("%{public}s", *told);
        problem.set(told);
    }

    history_ = std::make_shared<HistoryStore>(container_, d_.threadExecutor("quillotte-history"), d_.wallClock);
    history_->setChangeObserver([weak = weak_from_this(), main = &d_.main] {
        main->post([weak] {
            if (auto self = weak.lock()) self->historyChanges.set(self->historyChanges.get() + 1);
        });
    });
    personalization_ =
        std::make_shared<PersonalizationStore>(container_, d_.threadExecutor("quillotte-personal"), d_.wallClock);
    if (!d_.dataFolder.empty()) {
        pendingDictations_ =
            std::make_shared<PendingDictationJournal>(d_.dataFolder / "Store" / "PendingDictations.jsonl");
        if (!pendingDictations_->unsettled().empty())
            spawnDetached(d_.pool, writeHeldDictations(log_, history_, pendingDictations_), Priority::utility);
    }
    correctionEvents_ = CorrectionEventBus::shared();
    unsavedRows_ =
        UnsavedHistoryRows::make(d_.main, d_.continuousClock, [history = history_] { return saveKeptRows(history); });
    if (!d_.dataFolder.empty()) startFileWork(checkStoresAtStart(container_, &d_.blocking, files_));
    const auto& recoveries = container_->recoveries();
    if (std::any_of(recoveries.begin(), recoveries.end(),
                    [](const StoreRecovery& r) { return r.carried && r.carried->hasRemade(); })) {
        std::function<void()> tellLost = [weak = weak_from_this()] {
            auto self = weak.lock();
            if (!self) return;
            const std::optional<std::string> told = self->recoveriesText(false);
            if (told) self->log_.error("%{public}s", *told);
            self->problem.set(told);
        };
        spawnDetached(d_.pool, remakeRollups(log_, history_, dateOf(d_.wallClock), &d_.main, std::move(tellLost)),
                      Priority::utility);
    }
}

std::optional<std::string> AppStore::recoveriesText(bool rebuilt) const {
    if (!container_) return std::nullopt;
    const auto& recoveries = container_->recoveries();
    // The rows made again come from the dictations: where a file of those
    // lost rows too, what they are made from is gone with them.
    const auto madeFromIsGone = [&](const StoreRecovery& of) {
        return std::any_of(recoveries.begin(), recoveries.end(), [&](const StoreRecovery& r) {
            if (&r == &of) return false;
            if (!r.carried) return true;
            return r.carried->unreadable > 0 || r.carried->uncounted;
        });
    };
    std::optional<std::string> told;
    for (StoreRecovery recovery : recoveries) {
        if (recovery.carried && recovery.carried->hasRemade() && (!rebuilt || madeFromIsGone(recovery)))
            recovery.carried = recovery.carried->remadeLost();
        const std::string message = recovery.message();
        told = told ? *told + "\n" + message : message;
    }
    return told;
}

std::optional<std::string> AppStore::settleBeforeQuit() {
    std::optional<std::string> lost = settleKeptRowsBeforeQuit();
    finishQueuedWorkBeforeQuit();
    // A check or a repair still going is let finish, not cut by the end of
    // the process; none starts after this.
    endFileWork();
    // The logs folded into the store files and emptied, so none is left at
    // its largest after the process.
    if (container_) container_->foldLogs();
    return lost;
}

std::optional<std::string> AppStore::settleKeptRowsBeforeQuit() {
    if (!unsavedRows_ || !unsavedRows_->hasUnsaved()) return std::nullopt;
    auto settled = std::make_shared<std::promise<tl::expected<std::int64_t, AnyError>>>();
    std::future<tl::expected<std::int64_t, AnyError>> left = settled->get_future();
    spawnDetached(d_.pool, settleKeptRows(history_, settled), Priority::high);
    std::int64_t unsaved = -1;
    std::string reason = unsavedRows_->reason();
    if (left.wait_for(std::chrono::seconds(3)) == std::future_status::ready) {
        const tl::expected<std::int64_t, AnyError> answer = left.get();
        if (answer)
            unsaved = *answer;
        else
            reason = UnsavedHistoryRows::reasonOf(answer.error());
    }
    if (unsaved == 0) {
        log_.notice("the dictations kept while the history could not be written are saved");
        return std::nullopt;
    }
    // Not known when the store did not answer: at least the last one.
    if (unsaved < 0) unsaved = 1;
    const auto unwritten = static_cast<std::int64_t>(pendingDictations_ ? pendingDictations_->unwrittenCount() : 0);
    const std::int64_t lost = pendingDictations_ ? std::min(unsaved, unwritten) : unsaved;
    const std::string message = UnsavedHistoryRows::quitMessage(unsaved, lost, reason);
    log_.error("%{public}s", message);
    return message;
}

void AppStore::finishQueuedWorkBeforeQuit() {
    if (!history_ || !writes_->owesWork()) return;
    auto done = std::make_shared<std::promise<tl::expected<std::int64_t, AnyError>>>();
    std::future<tl::expected<std::int64_t, AnyError>> rebuilt = done->get_future();
    std::vector<TaskHandle<void>> fileWork;
    for (const TaskHandle<void>& work : fileWork_)
        if (!work.isFinished()) fileWork.push_back(work);
    spawnDetached(d_.pool, rebuildBeforeQuit(history_, writes_, dateOf(d_.wallClock), std::move(fileWork), done),
                  Priority::high);
    if (rebuilt.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        log_.error("the store did not finish its work before the end; the next start rebuilds the roll-ups");
        return;
    }
    const tl::expected<std::int64_t, AnyError> outcome = rebuilt.get();
    if (outcome)
        log_.notice("the roll-ups are rebuilt before the end");
    else
        log_.error("could not rebuild the roll-ups before the end: %{public}s", storeFailureText(outcome.error()));
}

std::shared_ptr<HistoryWriting> AppStore::makeHistoryWriter() {
    if (!history_ && !pendingDictations_) return nullptr;
    return std::make_shared<HistoryStoreAdapter>(
        history_, d_.main, d_.wallClock, std::function<void()>(), pendingDictations_,
        [weak = std::weak_ptr<UnsavedHistoryRows>(unsavedRows_)](std::optional<AnyError> failure) {
            auto rows = weak.lock();
            if (!rows) return;
            if (failure)
                rows->saveFailed(*failure);
            else
                rows->saved();
        },
        writes_);
}

std::shared_ptr<PersonalizationReading> AppStore::makePersonalizationReader() const {
    if (!personalization_) return nullptr;
    return std::make_shared<PersonalizationAdapter>(personalization_, d_.wallClock);
}

std::function<Subscription(std::function<void()>)> AppStore::historyFollower() {
    return [weak = weak_from_this()](std::function<void()> told) -> Subscription {
        auto self = weak.lock();
        if (!self) return {};
        return self->historyChanges.subscribe([told = std::move(told)](std::uint64_t) { told(); });
    };
}

void AppStore::seedInsertionDenyListIfNeeded() {
    if (d_.settings.denyListSeeded.get() || !personalization_) return;
    std::function<void()> seeded = [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->d_.settings.denyListSeeded = true;
    };
    spawnDetached(d_.pool,
                  seedDenyList(log_, InsertionDenyList::entries(), personalization_, &d_.wallClock, &d_.continuousClock,
                               &d_.main, std::move(seeded)),
                  Priority::utility);
}

void AppStore::migrateDeviceKind() {
    const auto& defaults = d_.defaults;
    if (!defaults) return;
    const auto done = defaults->value(deviceKindMigrationKey);
    if (done && std::holds_alternative<bool>(*done) && std::get<bool>(*done)) return;
    if (!history_ && !personalization_) return;
    if (auto set = defaults->setValue(deviceKindMigrationKey, true); !set)
        log_.error("could not note the device-kind migration, code %{public}ld", errorCode(set.error()));
    spawnDetached(d_.pool, relabelDevices(log_, history_, personalization_), Priority::utility);
}

void AppStore::setInsertionDenied(bool denied, std::string bundleIdentifier) {
    if (!personalization_) return;
    spawnDetached(d_.pool, writeDenyRow(log_, personalization_, std::move(bundleIdentifier), denied, &d_.wallClock),
                  Priority::utility);
}

} // namespace quillotte
