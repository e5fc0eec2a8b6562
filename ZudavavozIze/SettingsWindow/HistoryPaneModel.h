#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insights/Goals/DailyGoal.h"
#include "DictationCore/Settings/RetentionPreset.h"
#include "DictationData/Records/HistoryExportFormat.h"
#include "DictationData/Sync/CloudAccountStatus.h"
#include "DictationData/Sync/SyncActivitySummary.h"
#include "DictationData/Sync/SyncBlockReason.h"
#include "DictationData/Sync/SyncDecision.h"
#include "DictationData/Sync/SyncStatus.h"
#include "DictationData/Sync/SyncedRecordCounts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AppSettings;
class HistoryStore;
class PersonalizationStore;

// What the History pane shows and does: how long dictations stay, the
// count with "Apply now", the sync status, export, import and erase. Each
// store action runs as one task at a time (`isWorking`) and ends with a
// sentence in `note`. Erasing every dictation asks first. Main executor.
class HistoryPaneModel : public std::enable_shared_from_this<HistoryPaneModel> {
public:
    // How an export or an import ended, as the dialogs tell it.
    enum class ExportEnd { cancelled, written, notBuilt, notWritten };
    struct Services {
        AppSettings* settings = nullptr;
        std::shared_ptr<HistoryStore> history;
        std::shared_ptr<PersonalizationStore> personalization;
        Executor* main = nullptr;
        std::function<Date()> now;
        // Told once every dictation has been erased.
        std::function<void()> erased;
        // Calls back after each change of the stored dictations, wherever it
        // was made, while the subscription is kept: the count follows.
        std::function<Subscription(std::function<void()>)> followHistory;
        // Asks where and writes the export; tells how it ended.
        std::function<void(HistoryExportFormat, std::function<void(ExportEnd)>)> exportPanel;
        // Asks for the file to import: its path, or nothing when cancelled.
        std::function<void(std::function<void(std::optional<std::string>)>)> importPanel;
        // Sync: the running store's decision (none when it did not open), the
        // containers this build may use, the account and the activity.
        const Observable<std::optional<SyncDecision>>* syncDecision = nullptr;
        std::function<std::vector<std::string>()> entitledContainers;
        const Observable<CloudAccountStatus>* cloudAccount = nullptr;
        const Observable<SyncActivitySummary>* syncActivity = nullptr;
        std::function<void()> recheckCloudAccount;
        // The locale numbers are written in.
        std::string locale;
    };

    struct State {
        std::optional<std::int64_t> count;
        bool isWorking = false;
        std::optional<std::string> note;
        // The erase question is open.
        bool isConfirmingErase = false;
        std::optional<SyncBlockReason> blocker;
        bool hasReadEntitlement = false;
        std::optional<SyncedRecordCounts> counts;
        friend bool operator==(const State&, const State&) = default;
    };

    static std::shared_ptr<HistoryPaneModel> make(Services services);

    const Observable<State>& state() const { return state_; }
    Observable<State>& state() { return state_; }

    // --- Texts ---
    static std::string presetLabel(RetentionPreset preset);
    static std::string presetDetail(RetentionPreset preset);
    static bool presetBreaksFixThis(RetentionPreset preset) {
        return preset == RetentionPreset::off || preset == RetentionPreset::statsOnly;
    }
    // "counting…", "1 dictation", "1,200 dictations".
    std::string countText() const;
    // "Delete all 3 dictations?"
    std::string eraseTitle() const;
    struct GoalChoice {
        DailyGoal goal;
        std::string label;
    };
    std::vector<GoalChoice> goalChoices() const;
    std::string goalText() const;
    bool canErase() const;

    // --- Sync ---
    bool canChangeSync() const;
    bool needsRestart() const;
    SyncDecision decisionInForce() const;
    SyncStatus syncStatus(Date now) const;
    // syncStatus, and `changed` posted to the main executor once after the
    // next change of what it was worked out from (the running decision, the
    // account, the activity, the switch). Ask again to keep following.
    SyncStatus followSyncStatus(Date now, std::function<void()> changed) const;
    // Shown only while sync runs and the counts are read.
    std::optional<std::string> whatSyncsSentence() const;

    // --- Actions ---
    void load();
    // Applies the chosen preset at once, as it would be applied on its own.
    void applyRetentionNow();
    void exportHistory(HistoryExportFormat format);
    void importHistory();
    void askToErase();
    void confirmErase(bool erase);

private:
    explicit HistoryPaneModel(Services services) : s_(std::move(services)) {}
    void update(const std::function<void(State&)>& change);
    static Task<void> loadTask(std::weak_ptr<HistoryPaneModel> weak);
    static Task<void> refreshCount(std::shared_ptr<HistoryPaneModel> self);
    static Task<void> applyTask(std::shared_ptr<HistoryPaneModel> self);
    static Task<void> importTask(std::shared_ptr<HistoryPaneModel> self, std::string path);
    static Task<void> eraseTask(std::shared_ptr<HistoryPaneModel> self);

    Services s_;
    Observable<State> state_;
    Subscription historyWatch_;
};

} // namespace quillotte
