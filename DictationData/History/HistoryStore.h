#pragma once

#include "DictationData/History/HistorySqlConnection.h"
#include "DictationData/Model/ModelActor.h"
#include "DictationData/Records/CorrectionEvent.h"
#include "DictationData/Records/DailyRollupRecord.h"
#include "DictationData/Records/DayDictationStats.h"
#include "DictationData/Records/DictationDraft.h"
#include "DictationData/Records/DictationRecord.h"
#include "DictationData/Records/HistoryExportFormat.h"
#include "DictationData/Records/HistoryImportReport.h"
#include "DictationData/Records/HistoryTotals.h"
#include "DictationData/Records/PurgeReport.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"
#include "DictationCore/Personalization/CorrectionSpan.h"
#include "DictationCore/Settings/RetentionPreset.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

class Dictation;
class ModelContext;

// The dictation history: one Dictation row per finished dictation, the
// daily roll-ups and the local audio clips. An actor: every operation hops
// to the executor it was made with (in the app a thread of its own, since
// SQLite blocks) and runs to its end without suspending, so operations never
// interleave. Rows stay inside; callers get records.
//
// Errors: the store's own refusals as StoreError, the persistence
// framework's failures as ModelError, both inside AnyError. A failed save
// leaves its changes pending, written by the next save that succeeds; only a
// change the store refuses is rolled back, since kept pending it would keep
// every later save out.
//
// Word search keeps an index of each dictation's folded current text
// beside the rows (kept up to date by triggers, so rows written by any
// connection are found).
class HistoryStore final : public ModelActor {
public:
    template <class T>
    using Result = Task<tl::expected<T, AnyError>>;

    // `currentTimeZone` is asked whenever "the current time zone" is meant:
    // the zone of imported dictations, the day of a row without a day key.
    HistoryStore(std::shared_ptr<ModelContainer> container, SerialExecutor& executor, const WallClock& clock,
                 std::function<TimeZone()> currentTimeZone = &TimeZone::current);
    ~HistoryStore() override;

    // Told on the store's executor after each operation that changed the
    // stored dictations: a new row, a fix, a deletion, an import, a purge.
    // Reads and failed operations tell nothing. Set before the first
    // operation; it must not call the store.
    void setChangeObserver(std::function<void()> observer);

    // --- Recording ---

    // Stores the draft as a new row (day key in the draft's zone, words,
    // words per minute) and answers its identifier. The same draft twice
    // makes two rows. A row whose save fails (a full disk, a busy store)
    // stays pending and goes out with the next save that succeeds, whatever
    // operation makes it; a row the store refuses (a damaged store) is
    // rolled back and its draft kept in memory, whole, for the next
    // recording or saveUnsavedDictations().
    [[nodiscard]] Result<Uuid> recordDictation(DictationDraft draft);
    // Writes the kept drafts and pending rows; answers how many were written.
    [[nodiscard]] Result<std::int64_t> saveUnsavedDictations();
    [[nodiscard]] Result<std::int64_t> unsavedDictationCount();

    // --- Final text and corrections ---

    // Writes the user's text as the dictation's final text. An empty text
    // records that the user deleted what was inserted. None when the
    // dictation's current text is already that text. Errors: notFound
    // (dictation).
    [[nodiscard]] Result<std::optional<CorrectionEvent>> applyFinalText(Uuid identifier, std::string finalText,
                                                                        Date date);
    // Replaces the first word equal to `heard` (case and accents aside) in
    // the newest of the 20 newest dictations that has one, by `meant`
    // (capitalised when the word was). None when nothing matched.
    [[nodiscard]] Result<std::optional<CorrectionEvent>> recordCorrection(std::string heard, std::string meant);
    // The same within one dictation only: its first word equal to `heard`.
    // None when it has no such word. Errors: notFound.
    [[nodiscard]] Result<std::optional<CorrectionEvent>> recordCorrection(Uuid identifier, std::string heard,
                                                                          std::string meant);

    // --- Reading ---

    [[nodiscard]] Result<std::optional<DictationRecord>> dictationRecord(Uuid identifier);
    // Newest first.
    [[nodiscard]] Result<std::vector<DictationRecord>> recentRecords(std::int64_t limit);
    [[nodiscard]] Result<std::int64_t> dictationCount();
    // The dictations whose folded current text holds the folded query, newest
    // first, at most `limit`. A query without letters or digits gives
    // recentRecords(limit). Every stored dictation is searched, not only the
    // newest 5000: a search that answers "nothing" while the history holds
    // the words is a wrong answer.
    [[nodiscard]] Result<std::vector<DictationRecord>> filteredRecords(std::string query, std::int64_t limit);
    // The newest `limit` dictations as statistics, oldest first. Only the
    // fields the statistics need are read (the texts of corrected ones only).
    [[nodiscard]] Result<std::vector<SessionSummary>> recentDictationStats(std::int64_t limit);
    // The dictations of one day, however many: those whose day key is the
    // day's, and those without a day key created on it in the current zone.
    [[nodiscard]] Result<DayDictationStats> dayStatistics(DayKey day);
    // The classified edits of every dictation corrected at or after `since`
    // (every corrected one without), newest dictation first.
    [[nodiscard]] Result<std::vector<CorrectionSpan>> correctionsSince(std::optional<Date> since);

    // --- Roll-ups ---

    // Deletes every roll-up and makes one again for each day that has
    // dictations now, from those dictations. Answers the number of days.
    [[nodiscard]] Result<std::int64_t> rebuildDailyRollups(std::string deviceName, Date date);
    [[nodiscard]] Result<std::int64_t> dailyRollupCount();
    // Every roll-up, by day key.
    [[nodiscard]] Result<std::vector<DailyRollupRecord>> dailyRollups();
    // The totals and days of the whole history, from the roll-ups.
    [[nodiscard]] Result<HistoryTotals> historyTotals();
    // Rewrites free-form device names on dictations and roll-ups to "Mac",
    // "iPhone" or "iPad"; answers how many rows changed.
    [[nodiscard]] Result<std::int64_t> relabelDeviceNames();

    // --- Retention and deletion ---

    // Deletes (or, for statsOnly, clears the texts of) what the preset does
    // not keep, counting back from `now`, with the audio clips of the
    // dictations concerned. Roll-ups are not touched.
    [[nodiscard]] Result<PurgeReport> applyRetention(RetentionPreset preset, Date now);
    // Errors: notFound.
    [[nodiscard]] Result<void> deleteDictation(Uuid identifier);
    // Every dictation and audio clip; the roll-ups stay.
    [[nodiscard]] Result<void> deleteAll();

    // --- Export and import ---

    // The newest `maximum` dictations as one document. Errors: exportFailed
    // when the JSON cannot be made. Not named `export`: a C++ keyword.
    [[nodiscard]] Result<std::string> exportHistory(HistoryExportFormat format, std::int64_t maximum);
    // Every dictation, newest first, as one document handed to `write` a
    // page of dictations at a time on the store's executor; answers how many
    // were written. Nothing else runs on the store meanwhile, so the pages
    // are one consistent history. `write` answers false when it could not
    // keep the text, which ends the export. Errors: exportFailed when the
    // JSON cannot be made or `write` failed.
    using ExportSink = std::function<bool(std::string_view)>;
    static constexpr std::int64_t exportPageSize = 500;
    [[nodiscard]] Result<std::int64_t> exportHistory(HistoryExportFormat format, ExportSink write);
    // Records every row of a JSON array of imported dictations whose
    // identifier is not stored yet. The history's own export is no such
    // file: its rows carry no "source". Errors: importFailed when the bytes
    // are no such array (nothing is then written).
    [[nodiscard]] Result<HistoryImportReport> importHistory(std::string bytes);

protected:
    void releaseConnections() override;

private:
    Date now() const;
    // Brings the search index up to date and tells the change observer.
    void didChange();
    tl::expected<ModelContext*, AnyError> workingContext();
    // FinalTextEditor::apply, with the search index brought up to date when
    // the text changed.
    tl::expected<std::optional<CorrectionEvent>, AnyError> applyFinalText(ModelContext& context, const Uuid& identifier,
                                                                          const std::string& finalText, Date date);

    // At the end of every operation: rows pending from a failed save are
    // settled, and the write transaction that kept changes open is ended,
    // so that no lock is held between two operations.
    struct OperationEnd {
        HistoryStore& store;
        ModelContext& context;
        ~OperationEnd();
    };
    // Rows pending in the context from a failed save: logged once written,
    // their drafts kept in `unsaved_` when a refused save rolled them back.
    void settlePending(ModelContext& context);

    const WallClock& clock_;
    std::function<TimeZone()> currentTimeZone_;
    HistorySqlConnection sql_;
    // Drafts of rows a refused save rolled back, not in the context.
    std::vector<DictationDraft> unsaved_;
    struct Pending {
        DictationDraft draft;
        std::shared_ptr<Dictation> row;
        std::uint64_t rollbacks = 0; // the context's count when it was inserted
    };
    std::vector<Pending> pending_;
    std::function<void()> changeObserver_;
};

} // namespace quillotte
