/*
 * Keeps what the pane draws in one State value and replaces it whole through update(). Applying
 * the retention, exporting, importing and asking to erase refuse to start while isWorking is set;
 * the work itself runs as coroutines on the main executor or ends in a panel's callback, which
 * leaves a note where there is something to tell and clears the flag. The sync status is not
 * stored: it is worked out on request from the blocker that load() found, the running store's
 * decision and the current setting. Until load() has run, the sync switch stays locked.
 */
#include "ZudavavozIze/SettingsWindow/HistoryPaneModel.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/SchemaRules.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/Sync/SyncGate.h"
#include "DictationData/Sync/SyncStatusLine.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <fmt/format.h>

namespace quillotte {

// A factory, because the history watch needs a weak pointer and that needs a shared owner first.
// The watch holds the model weakly, so it does not keep it alive, and it is set up only when there
// is an executor to count on.
std::shared_ptr<HistoryPaneModel> HistoryPaneModel::make(Services services) {
    auto model = std::shared_ptr<HistoryPaneModel>(new HistoryPaneModel(std::move(services)));
    if (model->s_.followHistory && model->s_.main)
        model->historyWatch_ = model->s_.followHistory([weak = std::weak_ptr<HistoryPaneModel>(model)] {
            auto self = weak.lock();
            // A change before the first count is ignored, since there is no number on show to
            // correct yet.
            if (self && self->state_.get().count) spawnDetached(*self->s_.main, refreshCount(self));
        });
    return model;
}

// The change is made on a copy and set once, so subscribers see one finished state. Fields that
// belong together should change in a single call, or a redraw can fall between them.
void HistoryPaneModel::update(const std::function<void(State&)>& change) {
    State next = state_.get();
    change(next);
    state_.set(std::move(next));
}

std::string HistoryPaneModel::presetLabel(RetentionPreset preset) {
    // There is no default case, so a compiler can warn when a new preset has no label. The return
    // after the switch covers values outside the enum.
    switch (preset) {
    case RetentionPreset::off: return "Keep nothing";
    case RetentionPreset::sevenDays: return "7 days";
    case RetentionPreset::thirtyDays: return "30 days";
    case RetentionPreset::ninetyDays: return "90 days";
    case RetentionPreset::forever: return "Forever";
    case RetentionPreset::statsOnly: return "Statistics only";
    }
    return {};
}

std::string HistoryPaneModel::presetDetail(RetentionPreset preset) {
    switch (preset) {
    case RetentionPreset::off: return "History is deleted as soon as the text is inserted. Fix this stops working.";
    case RetentionPreset::sevenDays:
    case RetentionPreset::thirtyDays:
    case RetentionPreset::ninetyDays: return "Older dictations are deleted automatically.";
    case RetentionPreset::forever: return "Nothing is deleted until you delete it.";
    case RetentionPreset::statsOnly: return "Counts and timings are kept. The text of every dictation is dropped.";
    }
    return {};
}

std::string HistoryPaneModel::countText() const {
    const auto& count = state_.get().count;
    // No count yet and a count of zero differ: the first reads as counting, the second as 0
    // dictations.
    if (!count) return "counting\u2026";
    return NumberFormat::grouped(*count, s_.locale) + (*count == 1 ? " dictation" : " dictations");
}

std::string HistoryPaneModel::eraseTitle() const {
    // The fallback to zero is not reached through askToErase(), because canErase() demands a count
    // above zero.
    const std::int64_t count = state_.get().count.value_or(0);
    return "Delete all " + NumberFormat::grouped(count, s_.locale) + (count == 1 ? " dictation?" : " dictations?");
}

// Dictation goals come first, then word goals. The pane refers to a goal by its index here, so the
// order has to be the same from call to call.
std::vector<HistoryPaneModel::GoalChoice> HistoryPaneModel::goalChoices() const {
    std::vector<GoalChoice> choices;
    for (std::int64_t n : DailyGoal::dictationTargets)
        choices.push_back({DailyGoal::dictations(n), n == 1 ? std::string("1 dictation")
                                                            : NumberFormat::grouped(n, s_.locale) + " dictations"});
    for (std::int64_t n : DailyGoal::wordTargets)
        choices.push_back({DailyGoal::words(n), NumberFormat::grouped(n, s_.locale) + " words"});
    return choices;
}

std::string HistoryPaneModel::goalText() const {
    const DailyGoal goal = s_.settings->dailyGoal.get();
    // A target below 1 is worded as 1, so a stored 0 does not read as a day that counts after
    // nothing.
    return InsightsWording::dictationCountPhrase(std::max<std::int64_t>(goal.target(), 1), goal.kind(), s_.locale);
}

bool HistoryPaneModel::canErase() const {
    const State& st = state_.get();
    return !st.isWorking && st.count && *st.count > 0;
}

// --- Sync ---

bool HistoryPaneModel::canChangeSync() const {
    // Locked until the load has read the entitlement. After that, a blocker other than the switch
    // itself keeps it locked, since turning it on could not start a sync.
    const State& st = state_.get();
    return st.hasReadEntitlement && (!st.blocker || *st.blocker == SyncBlockReason::switchedOff);
}

SyncDecision HistoryPaneModel::decisionInForce() const {
    // What the running store decided wins over the setting, which may have changed since. Only
    // without such a decision is one worked out from the current setting.
    if (s_.syncDecision && s_.syncDecision->get()) return *s_.syncDecision->get();
    return SyncGate::decide(StoreConfiguration::Role::leader, s_.settings->syncEnabled.get(),
                            s_.entitledContainers ? s_.entitledContainers() : std::vector<std::string>{},
                            std::string(SchemaRules::cloudKitContainerIdentifier), std::nullopt, 1);
}

bool HistoryPaneModel::needsRestart() const {
    if (!s_.syncDecision || !s_.syncDecision->get()) return false;
    const SyncDecision decision = decisionInForce();
    // Setting and running store agree, so nothing is waiting for a restart.
    if (s_.settings->syncEnabled.get() == decision.isEnabled) return false;
    // A store started with sync switched off has that as its reason; turning the setting on then
    // gives true. If it was blocked for some other reason the answer is false, because that
    // reason, and not a restart, is what the user needs to read.
    return !decision.reason || *decision.reason == SyncBlockReason::switchedOff;
}

SyncStatus HistoryPaneModel::syncStatus(Date now) const {
    const State& st = state_.get();
    // The order of the three answers matters. A blocker that the switch cannot lift comes first,
    // then a change waiting for a restart, and only then the state of the sync in force.
    if (st.blocker && *st.blocker != SyncBlockReason::switchedOff)
        return SyncStatusLine::status(
            SyncDecision::blocked(*st.blocker, std::string(SchemaRules::cloudKitContainerIdentifier)),
            CloudAccountStatus::notChecked, SyncActivitySummary::idle(), SyncDeviceKind::mac, now, s_.locale);
    if (needsRestart()) {
        if (s_.settings->syncEnabled.get())
            return {"Turned on. Quit Quillotte and open it again to start syncing.", "arrow.clockwise.icloud", false,
                    std::nullopt};
        return {"Turned off. Quit Quillotte and open it again to stop syncing. Nothing on this computer is deleted "
                "either way.",
                "arrow.clockwise.icloud", false, std::nullopt};
    }
    return SyncStatusLine::status(decisionInForce(),
                                  s_.cloudAccount ? s_.cloudAccount->get() : CloudAccountStatus::notChecked,
                                  s_.syncActivity ? s_.syncActivity->get() : SyncActivitySummary::idle(),
                                  SyncDeviceKind::mac, now, s_.locale);
}

SyncStatus HistoryPaneModel::followSyncStatus(Date now, std::function<void()> changed) const {
    Executor* main = s_.main;
    // Without an executor to return to, or without a callback, the status is computed once and not
    // followed.
    if (!main || !changed) return syncStatus(now);
    // The status is computed inside the tracked function, so what it reads there is what gets
    // followed. The callback is posted to the main executor and does not run in the middle of the
    // change that caused it.
    return trackObservation([&] { return syncStatus(now); },
                            [main, changed = std::move(changed)] { main->post(changed); });
}

std::optional<std::string> HistoryPaneModel::whatSyncsSentence() const {
    const auto& counts = state_.get().counts;
    if (!counts) return std::nullopt;
    return counts->sentence(s_.locale);
}

// --- Actions ---

void HistoryPaneModel::load() { spawnDetached(*s_.main, loadTask(weak_from_this())); }

// Takes a weak pointer, so a load that has not started yet does not keep a closed pane's model
// alive.
Task<void> HistoryPaneModel::loadTask(std::weak_ptr<HistoryPaneModel> weak) {
    auto self = weak.lock();
    if (!self) co_return;
    // Only the entitlement can block with these inputs.
    const auto containers = self->s_.entitledContainers ? self->s_.entitledContainers() : std::vector<std::string>{};
    // Asks as if the switch were on, so that a sync merely turned off is not recorded as a
    // blocker.
    const SyncDecision possible =
        SyncGate::decide(StoreConfiguration::Role::leader, true, containers,
                         std::string(SchemaRules::cloudKitContainerIdentifier), std::nullopt, 1);
    self->update([&](State& st) {
        st.blocker = possible.reason;
        st.hasReadEntitlement = true;
    });
    if (self->s_.recheckCloudAccount) self->s_.recheckCloudAccount();
    // Must finish before the counts are put together below, which take the number of dictations
    // from the state.
    co_await refreshCount(self);
    auto personalization = self->s_.personalization;
    if (!personalization) co_return;
    // Lets go of the model during the three reads, so it can be freed meanwhile. It is locked
    // again afterwards, and the results are dropped if it is gone.
    self.reset();
    auto terms = co_await personalization->dictionaryTerms();
    auto snippets = co_await personalization->snippets();
    auto rules = co_await personalization->learnedRules(LearnedRuleState::active);
    self = weak.lock();
    if (!self) co_return;
    SyncedRecordCounts counts;
    counts.dictations = self->state_.get().count.value_or(0);
    // A failed read counts as 0 here and in the two lines below; it does not hold back the other
    // numbers.
    counts.dictionaryTerms = terms ? std::int64_t(terms->size()) : 0;
    counts.snippets = snippets ? std::int64_t(snippets->size()) : 0;
    counts.learnedRules = rules ? std::int64_t(rules->size()) : 0;
    self->update([&](State& st) { st.counts = counts; });
}

// A missing store or a failed read also gives 0, so the text leaves its counting state and erasing
// stays off. The shared pointer keeps the model alive across the wait.
Task<void> HistoryPaneModel::refreshCount(std::shared_ptr<HistoryPaneModel> self) {
    std::int64_t count = 0;
    if (self->s_.history) {
        auto counted = co_await self->s_.history->dictationCount();
        count = counted ? *counted : 0;
    }
    // What syncs keeps the number the load read with the other counts.
    self->update([&](State& st) { st.count = count; });
}

void HistoryPaneModel::applyRetentionNow() {
    if (!s_.history || state_.get().isWorking) return;
    // Set before the task is started, so a second click that comes before it runs is turned away.
    update([](State& st) { st.isWorking = true; });
    spawnDetached(*s_.main, applyTask(shared_from_this()));
}

Task<void> HistoryPaneModel::applyTask(std::shared_ptr<HistoryPaneModel> self) {
    const RetentionPreset preset = self->s_.settings->retentionPreset.get();
    const Date now = self->s_.now ? self->s_.now() : Date{};
    auto report = co_await self->s_.history->applyRetention(preset, now);
    std::string note = report ? fmt::format("Deleted {}, cleared the text of {}.", report->deletedRecords,
                                            report->clearedTextRecords)
                              : std::string("That did not run. Nothing was changed.");
    // The note appears first, then the new count is read, and only then are the buttons released.
    // Clearing isWorking earlier would offer erasing on the old count.
    self->update([&](State& st) { st.note = note; });
    co_await refreshCount(self);
    self->update([](State& st) { st.isWorking = false; });
}

void HistoryPaneModel::exportHistory(HistoryExportFormat format) {
    if (!s_.history || state_.get().isWorking || !s_.exportPanel) return;
    update([](State& st) { st.isWorking = true; });
    std::weak_ptr<HistoryPaneModel> weak = weak_from_this();
    s_.exportPanel(format, [weak](ExportEnd end) {
        auto self = weak.lock();
        if (!self) return;
        // isWorking is cleared however the export ended. Only a failed build writes a note; the
        // other ends leave the earlier one standing.
        self->update([end](State& st) {
            st.isWorking = false;
            if (end == ExportEnd::notBuilt) st.note = "The export could not be built.";
        });
    });
}

void HistoryPaneModel::importHistory() {
    if (!s_.history || state_.get().isWorking || !s_.importPanel) return;
    std::weak_ptr<HistoryPaneModel> weak = weak_from_this();
    s_.importPanel([weak](std::optional<std::string> path) {
        auto self = weak.lock();
        // Closing the panel without a file changes nothing, since isWorking is set only once there
        // is a path.
        if (!self || !path) return;
        self->update([](State& st) { st.isWorking = true; });
        spawnDetached(*self->s_.main, importTask(self, *path));
    });
}

Task<void> HistoryPaneModel::importTask(std::shared_ptr<HistoryPaneModel> self, std::string path) {
    std::string bytes;
    bool readable = false;
    // Reads the bytes unchanged in pieces of up to 65536. A file of 150000 bytes comes in as
    // 65536, 65536 and 18928, and the next read returns 0 and ends the loop.
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
        // A read of 0 bytes means either the end or an error; ferror tells them apart, so a
        // half-read file is not imported.
        readable = !std::ferror(file);
        std::fclose(file);
    }
    // Stays as it is when the file cannot be opened, when reading breaks off, or when the store
    // gives no report.
    std::string note = "The file could not be read as Quillotte history JSON.";
    if (readable) {
        auto report = co_await self->s_.history->importHistory(std::move(bytes));
        // Dictations the store refused would otherwise vanish from the count without a word.
        if (report && report->refused > 0)
            note = fmt::format("Imported {} dictations, skipped {} already here and {} that no dictation can hold.",
                               report->imported, report->skipped, report->refused);
        else if (report)
            note = fmt::format("Imported {} dictations, skipped {} already here.", report->imported, report->skipped);
    }
    self->update([&](State& st) {
        st.note = note;
        st.isWorking = false;
    });
}

void HistoryPaneModel::askToErase() {
    if (!s_.history || !canErase()) return;
    // Only raises the flag. The pane opens the question on its next redraw and answers through
    // confirmErase().
    update([](State& st) { st.isConfirmingErase = true; });
}

void HistoryPaneModel::confirmErase(bool erase) {
    // Both flags change in one update, so no redraw sees the question closed and the erase button
    // enabled before the work starts.
    update([&](State& st) {
        st.isConfirmingErase = false;
        if (erase) st.isWorking = true;
    });
    if (erase) spawnDetached(*s_.main, eraseTask(shared_from_this()));
}

Task<void> HistoryPaneModel::eraseTask(std::shared_ptr<HistoryPaneModel> self) {
    auto erased = co_await self->s_.history->deleteAll();
    // Called only after a successful deletion, so listeners do not react to one that failed.
    if (erased && self->s_.erased) self->s_.erased();
    const std::string note =
        erased ? std::string("Every dictation has been deleted.") : std::string("The dictations could not be deleted.");
    self->update([&](State& st) { st.note = note; });
    // Counts again after a failure too, so the number shown comes from the store and not from what
    // was attempted.
    co_await refreshCount(self);
    self->update([](State& st) { st.isWorking = false; });
}

} // namespace quillotte
