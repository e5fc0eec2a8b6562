#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationData/Sync/SyncDecision.h"
#include "Platform/Defaults/UserDefaults.h"
#include "Platform/Log/Logger.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AppSettings;
class CorrectionEventBus;
class HistoryStore;
class HistoryWriting;
class ModelContainer;
class PendingDictationJournal;
class PersonalizationReading;
class PersonalizationStore;
class StoreFileWork;
class UnsavedHistoryRows;
class HistoryWriteTracker;

// The store (two SQLite files in the data folder) and the rows the
// application writes into it on its own: opened once while the environment
// is built, the history and personalization stores each on a thread of
// their own. A store that does not open is said in the log and in
// `problem`, and every operation here does nothing from then on. Main
// executor only; the tasks started here hold it weakly and end quietly once
// it is gone. The check of the files at start and their repair are its own:
// cancelled when it goes, which waits for what of them runs on a blocking
// thread, so none goes on touching the files after it.
class AppStore final : public std::enable_shared_from_this<AppStore> {
public:
    struct Dependencies {
        MainExecutor& main;
        Executor& pool;
        BlockingPool& blocking;
        const WallClock& wallClock;
        ContinuousClock& continuousClock;
        // A new serial executor with a thread of its own, for each store.
        std::function<SerialExecutor&(std::string name)> threadExecutor;
        // Empty: the store is kept in memory for the run.
        std::filesystem::path dataFolder;
        // Outlives this object.
        AppSettings& settings;
        // For the keys outside the settings prefix; none: no migration.
        std::shared_ptr<platform::UserDefaults> defaults;
    };

    static std::shared_ptr<AppStore> make(Dependencies dependencies);
    ~AppStore();
    AppStore(const AppStore&) = delete;
    AppStore& operator=(const AppStore&) = delete;

    // Opens the store; called at most once. Without it the store stays closed
    // without a word.
    void open();

    bool isOpen() const { return container_ != nullptr; }
    // None when the store did not open (or was not asked to).
    const std::shared_ptr<ModelContainer>& modelContainer() const { return container_; }
    const std::shared_ptr<HistoryStore>& historyStore() const { return history_; }
    const std::shared_ptr<PersonalizationStore>& personalizationStore() const { return personalization_; }
    // The process's bus of corrections written to history; none without a store.
    const std::shared_ptr<CorrectionEventBus>& correctionEvents() const { return correctionEvents_; }
    // How the store decided about sync when it opened.
    const std::optional<SyncDecision>& syncDecision() const { return syncDecision_; }

    // What a dictation session writes its rows through and reads the
    // personal data from; none without a store.
    std::shared_ptr<HistoryWriting> makeHistoryWriter();
    std::shared_ptr<PersonalizationReading> makePersonalizationReader() const;

    // The one-time writes of a first start: the deny list's seeding and the
    // device-kind relabelling.
    void seedInsertionDenyListIfNeeded();
    void migrateDeviceKind();
    void setInsertionDenied(bool denied, std::string bundleIdentifier);

    // How many times the stored dictations have changed since the store
    // opened (a dictation, a fix, a deletion, an erase, an import, a purge),
    // from whichever part of the program; set on the main executor. The
    // pages that show stored figures read again when it moves.
    Observable<std::uint64_t> historyChanges{0};
    // `historyChanges` as the pages take it: the function calls back after
    // each change for as long as the subscription it answers is kept. It
    // holds the store weakly.
    std::function<Subscription(std::function<void()>)> historyFollower();

    // What the user is told about the store: it did not open, or a file of
    // it was unreadable and set aside. None: nothing to tell.
    Observable<std::optional<std::string>> problem;

    // The rows of dictations not saved yet; none without a store.
    const std::shared_ptr<UnsavedHistoryRows>& unsavedRows() const { return unsavedRows_; }
    // Before the process ends: one more try at the rows not saved yet
    // (a few seconds at most); what would still be lost, in words for the
    // log and standard error. None: nothing is lost. The roll-up rebuild a
    // written row asked for, and the rows being written now, are waited for
    // (a few seconds at most). The stores' logs are then folded into their
    // files and emptied.
    std::optional<std::string> settleBeforeQuit();

    // How many checks and repairs of the store files, of every store of the
    // process, are running on a blocking thread now.
    static std::int64_t fileWorkRunningForTesting();
    // How many stores of the process are going and waiting for that work.
    static std::int64_t storesWaitingForFileWorkForTesting();

private:
    explicit AppStore(Dependencies dependencies);
    // A damaged store met in use: said, set aside, its readable rows carried over.
    void handleDamage(const std::string& what);
    std::optional<std::string> settleKeptRowsBeforeQuit();
    void finishQueuedWorkBeforeQuit();
    // What the user is told of the files set aside at open; `rebuilt`: the
    // rows made again from other data were made.
    std::optional<std::string> recoveriesText(bool rebuilt) const;
    void startFileWork(Task<void> work);
    void endFileWork();

    Dependencies d_;
    platform::Logger log_{"Environment"};
    std::shared_ptr<ModelContainer> container_;
    std::shared_ptr<HistoryStore> history_;
    // Rows of dictations delivered before their row was committed.
    std::shared_ptr<PendingDictationJournal> pendingDictations_;
    std::shared_ptr<UnsavedHistoryRows> unsavedRows_;
    std::shared_ptr<HistoryWriteTracker> writes_;
    std::shared_ptr<PersonalizationStore> personalization_;
    std::shared_ptr<CorrectionEventBus> correctionEvents_;
    std::optional<SyncDecision> syncDecision_;
    std::shared_ptr<StoreFileWork> files_;
    std::vector<TaskHandle<void>> fileWork_;
};

} // namespace quillotte
