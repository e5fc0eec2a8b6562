#pragma once

#include "ZudavavozIze/History/HistoryBackend.h"
#include "ZudavavozIze/History/HistoryGrouping.h"
#include "ZudavavozIze/Rules/ReCleanLab.h"

#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "Platform/Log/Logger.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class CorrectionEventBus;

// The model of the history window: the newest dictations, the search, the
// selection, the "Fix this" editor (a saved fix is published on the
// correction bus, so personalization learns from it), the re-clean lab, the
// delete confirmations and the export. Touch only on the main executor; the
// backend works on the store's executor and every operation resumes here.
// Made with make(): an operation keeps the model alive until it ends.
class HistoryViewModel : public std::enable_shared_from_this<HistoryViewModel> {
public:
    static constexpr std::int64_t loadLimit = 500;
    static constexpr std::int64_t exportLimit = 10'000;

    struct Services {
        // None: the application runs without a store.
        std::shared_ptr<HistoryBackend> backend;
        std::shared_ptr<CorrectionEventBus> bus;
        // The re-clean lab the detail view runs.
        ReCleanLab lab;
        // Times the lab's engines.
        ContinuousClock* labClock = nullptr;
        // Called once for every correction published.
        std::function<void()> recordFixThisUse;
        // Told once every dictation has been deleted.
        std::function<void()> deletedAll;
        std::function<Date()> now;
        std::function<TimeZone()> timeZone = &TimeZone::current;
        // The locale dates and numbers are written in; empty: the process's.
        std::string locale;
    };

    static std::shared_ptr<HistoryViewModel> make(Services services);

    Observable<std::vector<DictationRecord>> records;
    Observable<std::int64_t> totalCount{0};
    Observable<bool> isLoading{false};
    Observable<std::optional<std::string>> message;
    Observable<std::optional<Uuid>> selectedIdentifier;
    Observable<bool> isEditingFix{false};
    Observable<std::string> fixDraft;
    Observable<std::vector<ReCleanResult>> labResults;
    Observable<bool> isRunningLab{false};
    Observable<bool> isConfirmingDeleteAll{false};
    Observable<std::optional<Uuid>> pendingDeleteIdentifier;

    const std::string& query() const { return query_.get(); }
    Observable<std::string>& queryField() { return query_; }
    // Stores the text and keeps the selection among what it finds.
    void setQuery(std::string query);

    std::optional<DictationRecord> selectedRecord() const;
    bool selectedRecordHasRawTranscript() const;
    bool canRunLab() const { return selectedRecordHasRawTranscript(); }
    std::vector<DictationRecord> visibleRecords() const;
    std::vector<HistoryDayGroup> dayGroups() const;
    // True while a search finds nothing.
    bool isShowingNoMatch() const;
    CleanupContext labContext() const;
    // "Delete all 12 dictations?".
    std::string deleteAllTitle() const;
    DayKey today() const;
    Calendar calendar() const;
    const std::string& locale() const { return s_.locale; }

    Task<void> load(std::int64_t limit = loadLimit);
    void select(std::optional<Uuid> identifier);
    void reconcileSelection();
    void beginFix();
    // The view's cancel: the editor closes and its text goes.
    void cancelFix();
    Task<void> saveFix();
    Task<void> runLab(std::vector<ReCleanEngineOption> options);
    Task<void> useLabResult(ReCleanResult result);
    // Deletes the dictation the confirmation asked about: `identifier`, taken
    // when "Delete" was chosen, else the one still pending.
    Task<void> deletePending(std::optional<Uuid> identifier = std::nullopt);
    Task<void> deleteAll();
    // The history's export; not named `export`, a C++ keyword.
    Task<std::optional<std::string>> exportHistory(HistoryExportFormat format);

    // The change of length, in characters, from the record's shown text to `text`.
    static std::int64_t fixDelta(const std::string& text, const DictationRecord& record);

private:
    explicit HistoryViewModel(Services services) : s_(std::move(services)) {}
    Date now() const;
    void closeEditorAndLab();

    Services s_;
    Observable<std::string> query_;
    // The dictation whose fix could not be saved: its draft is what the
    // editor opens with again.
    std::optional<Uuid> keptDraftFor_;
    platform::Logger log_{"HistoryWindow"};
};

} // namespace quillotte
