#pragma once

#include "DictationData/Sync/SyncActivityState.h"
#include "DictationData/Sync/SyncActivitySummary.h"
#include "DictationData/Sync/SyncEvent.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "Platform/Cloud/MirroringEventCenter.h"
#include "Platform/Log/Logger.h"

#include <functional>
#include <memory>
#include <optional>

namespace quillotte {

// Watches the cloud mirror's events and publishes what it is doing. Lives on
// the main executor: events reach the center's observer on the posting
// thread and are handed to the main executor one at a time; the observer
// holds the monitor weakly, so events after its end do nothing. Make it with
// std::make_shared (or makeMainConfined).
class SyncActivityMonitor : public std::enable_shared_from_this<SyncActivityMonitor> {
public:
    // `onSuccess` is told, on the main executor, of every success newer than
    // the last known one (the app keeps it in "history.lastSyncedAt").
    SyncActivityMonitor(Executor& main, std::optional<Date> lastSuccess, std::function<void(Date)> onSuccess);
    ~SyncActivityMonitor();

    // Listens on the center until stopped or destroyed; a second start does
    // nothing.
    void start(platform::MirroringEventCenter& center);
    void stop(platform::MirroringEventCenter& center);

    // Observers are told only when the summary changes.
    const Observable<SyncActivitySummary>& summary() const { return summary_; }
    Observable<SyncActivitySummary>& summary() { return summary_; }
    const SyncActivityState& state() const { return state_; }

    // Main executor. Logs a failed event ("sync %{public}s failed:
    // %{public}s", one line per refused record and their count, the note of
    // an unexplained refusal), folds it in and publishes the new summary.
    void handle(const SyncEvent& event);

private:
    Executor& main_;
    Observable<SyncActivitySummary> summary_;
    SyncActivityState state_;
    std::optional<platform::MirroringEventCenter::Token> observer_;
    // Where it listens; left when the monitor ends, since the observer
    // holds the main executor, which may end with it: a later event would
    // post to a freed executor.
    platform::MirroringEventCenter* center_ = nullptr;
    std::function<void(Date)> onSuccess_;
    platform::Logger log_;
};

} // namespace quillotte
