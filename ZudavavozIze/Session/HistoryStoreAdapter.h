#pragma once

#include "DictationData/History/HistoryStore.h"
#include "DictationData/History/PendingDictationJournal.h"

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Session/HistoryWriteTracker.h"
#include "ZudavavozIze/Session/HistoryWriting.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace quillotte {

// The session's history writer over the history store. Immutable; any
// executor may call it, each store call runs on the store's own executor.
class HistoryStoreAdapter final : public HistoryWriting {
public:
    // The name under which the application announces a stored dictation.
    static constexpr std::string_view historyDidChangeNotification = "com.zop.quillotte.historyDidChange";

    // `historyDidChange` runs on `main` after each stored dictation (the
    // menu-bar streak status listens); it may be empty.
    // `journal` keeps the rows held before delivery; without one nothing is held.
    // Without a store (it did not open) every row stays in the journal and
    // record() fails with storeUnavailable.
    // `saveOutcome` runs on `main` after each row: none when it was saved,
    // else why not; it may be empty. `tracker`, when given, follows the
    // writes and rebuilds so the end of the process can finish them.
    HistoryStoreAdapter(std::shared_ptr<HistoryStore> store, Executor& main, const WallClock& clock,
                        std::function<void()> historyDidChange = {},
                        std::shared_ptr<PendingDictationJournal> journal = nullptr,
                        std::function<void(std::optional<AnyError>)> saveOutcome = {},
                        std::shared_ptr<HistoryWriteTracker> tracker = nullptr);

    void hold(const DictationDraft& draft) override;

    // The store's error, unchanged; nothing is announced then.
    Task<tl::expected<Uuid, AnyError>> record(DictationDraft draft) override;
    // For the device "Mac" and the current date; a failure is logged.
    Task<void> rebuildRollups() override;

private:
    std::shared_ptr<HistoryStore> store_;
    Executor& main_;
    const WallClock& clock_;
    std::function<void()> historyDidChange_;
    std::shared_ptr<PendingDictationJournal> journal_;
    std::function<void(std::optional<AnyError>)> saveOutcome_;
    std::shared_ptr<HistoryWriteTracker> tracker_;
    platform::Logger log_{"History"};
};

} // namespace quillotte
