/*
 * Runs the dictation history's operations on the store's executor and turns rows of the model
 * context into records for callers. An operation hops to the executor, gets the context from
 * workingContext() and declares an OperationEnd, whose destructor settles waiting rows and ends
 * the transaction. A recorded draft sits in pending_ while its row waits in the context, and in
 * unsaved_ once a refused save has rolled that row back. didChange() refreshes the word index and
 * then tells the observer. Word search, statistics and roll-up rebuilding also read through the
 * separate SQL connection in sql_.
 */
#include "DictationData/History/HistoryStore.h"

#include "DictationData/History/CurrentText.h"
#include "DictationData/History/DailyRollupBuilder.h"
#include "DictationData/History/DeviceNameRelabelling.h"
#include "DictationData/History/DictationRecordMapping.h"
#include "DictationData/History/DictationRows.h"
#include "DictationData/History/FinalTextEditor.h"
#include "DictationData/History/HistoryExport.h"
#include "DictationData/History/HistoryExportStream.h"
#include "DictationData/History/HistoryImport.h"
#include "DictationData/History/HistoryPurge.h"
#include "DictationData/History/HistorySql.h"
#include "DictationData/History/ImportedDictation.h"
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Personalization/CorrectionClassifier.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include "Platform/Log/Logger.h"

namespace quillotte {

// The base class copies the container before sql_ takes the original, since bases are initialised
// before members. The clock is kept as a reference, so it must outlive the store.
HistoryStore::HistoryStore(std::shared_ptr<ModelContainer> container, SerialExecutor& executor, const WallClock& clock,
                           std::function<TimeZone()> currentTimeZone)
    : ModelActor(container, executor), clock_(clock), currentTimeZone_(std::move(currentTimeZone)),
      sql_(std::move(container)) {}

HistoryStore::~HistoryStore() = default;

// The clock's ticks become fractional seconds, so the part below a second is kept: 1500 ms after
// the epoch gives 1.5.
Date HistoryStore::now() const {
    return Date::fromUnixSeconds(std::chrono::duration<double>(clock_.now().time_since_epoch()).count());
}

// Operations get the model context here rather than from context(), so that the SQL connection is
// tried first for all of them. The result of sql_.get() is ignored, which lets a dictation be
// recorded even when that connection cannot be opened.
tl::expected<ModelContext*, AnyError> HistoryStore::workingContext() {
    // The word index is set up before the first write, and before the
    // context's connection reads the schema: the triggers a row fires are
    // then this build's (a damaged one is made again). Its own failure is
    // met, and logged, by the operations that use it.
    (void)sql_.get();
    auto made = context();
    if (!made) return tl::unexpected(AnyError(made.error()));
    // A change whose save failed stays pending and goes out with the next save.
    (*made)->setKeepsFailedChanges(true);
    return *made;
}

void HistoryStore::setChangeObserver(std::function<void()> observer) { changeObserver_ = std::move(observer); }

// A failed index refresh is only logged and does not keep the observer from being told. One
// operation can come here twice, for example a deletion whose save also writes rows left pending:
// once for the deletion, once from settlePending().
void HistoryStore::didChange() {
    sql_.refreshIndex();
    if (changeObserver_) changeObserver_();
}

void HistoryStore::releaseConnections() {
    sql_.release();
    ModelActor::releaseConnections();
}

// --- Recording ---

HistoryStore::Result<Uuid> HistoryStore::recordDictation(DictationDraft draft) {
    // The lists and the context belong to the executor, so nothing of the store is touched before
    // this hop. The draft is taken by value because the coroutine may resume after the caller's
    // own copy is gone.
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    // Declared as soon as there is a context, so that each return below passes through its
    // destructor, after the answer has been made.
    const OperationEnd end{*this, **context};
    // Drafts whose rows the store refused earlier go in the same save,
    // before this one; rows kept pending from a failed save go with it too.
    std::vector<DictationDraft> earlier = std::move(unsaved_);
    // A moved-from vector has no guaranteed content. It has to be empty here, because
    // settlePending() appends to it the drafts that are refused again.
    unsaved_.clear();
    for (DictationDraft& unsaved : earlier) {
        auto row = DictationRows::insert(**context, unsaved);
        // The row is made before the draft is moved into the entry. The rollback count noted now
        // later tells a row that was rolled back from one that was deleted.
        pending_.push_back({std::move(unsaved), std::move(row), (*context)->rollbackCount()});
    }
    // Copied out because the draft itself may be moved away in the second attempt, while the
    // identifier is still needed for the answer.
    const Uuid identifier = draft.identifier;
    auto row = DictationRows::insert(**context, draft);
    pending_.push_back({draft, row, (*context)->rollbackCount()});
    auto saved = (*context)->save();
    // A save that merely failed leaves the row with changes, waiting in the context, and needs no
    // second attempt. A row without changes after a failed save was rolled back. Say A and B were
    // kept from before and C is new: all three are refused, settlePending() puts them in unsaved_,
    // C is taken out again and saved alone, and A and B wait for a later recording.
    if (!saved && !earlier.empty() && !row->hasChanges()) {
        // Refused and rolled back: a refused earlier draft must not keep
        // every later one out, so this one is tried alone.
        settlePending(**context);
        // Without this the draft would be stored by the attempt below and again by the next
        // recording that picks up unsaved_.
        std::erase_if(unsaved_, [&](const DictationDraft& d) { return d.identifier == identifier; });
        row = DictationRows::insert(**context, draft);
        pending_.push_back({std::move(draft), row, (*context)->rollbackCount()});
        saved = (*context)->save();
    }
    settlePending(**context);
    // An error does not mean the draft is lost: it waits in pending_ or unsaved_ for a later save.
    // A caller that records it again after an error can end up with two rows.
    if (!saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return identifier;
}

HistoryStore::Result<std::int64_t> HistoryStore::saveUnsavedDictations() {
    co_await hop(executor());
    // With nothing waiting the answer is 0, and the store is not opened at all.
    if (unsaved_.empty() && pending_.empty()) co_return std::int64_t{0};
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    for (DictationDraft& unsaved : unsaved_) {
        auto row = DictationRows::insert(**context, unsaved);
        pending_.push_back({std::move(unsaved), std::move(row), (*context)->rollbackCount()});
    }
    // The loop has moved the drafts out, leaving empty shells. They are removed before the save,
    // so that what settlePending() puts back afterwards is the whole content of the list.
    unsaved_.clear();
    // Counted before settlePending() empties the list: two kept drafts and one pending row give 3.
    // The number is answered only when the save succeeds.
    const auto written = static_cast<std::int64_t>(pending_.size());
    auto saved = (*context)->save();
    settlePending(**context);
    if (!saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return written;
}

// A waiting draft is in one of the two lists, not in both, so the sizes can be added. The store is
// not opened for this.
HistoryStore::Result<std::int64_t> HistoryStore::unsavedDictationCount() {
    co_await hop(executor());
    co_return static_cast<std::int64_t>(unsaved_.size() + pending_.size());
}

// Sorts each pending entry by what became of its row: still waiting, written, deleted before it
// was written, or rolled back. Running it again is harmless, since entries that are settled have
// left the list; recordDictation() relies on this, as its OperationEnd calls it once more.
void HistoryStore::settlePending(ModelContext& context) {
    bool wrote = false;
    std::vector<Pending> still;
    for (Pending& p : pending_) {
        // The order of the tests matters. Changes mean the row still waits in the context, so it
        // is kept before its identifier is looked at. Without changes, a permanent identifier
        // means it was written. A temporary one is decided by the rollback count: a row inserted
        // at count 4 was deleted if the count is still 4, and rolled back if it is now 5, unless
        // it is marked deleted.
        if (p.row->hasChanges()) {
            still.push_back(std::move(p));
        } else if (!p.row->persistentModelID().isTemporary()) {
            // A row that was written and has since been deleted is not logged, but it still counts
            // as a change to the stored dictations.
            if (!p.row->isDeleted()) DictationRows::logWritten(*p.row);
            wrote = true;
        } else if (p.row->isDeleted() || context.rollbackCount() == p.rollbacks) {
            // Deleted before it was ever saved (a purge, a delete).
        } else {
            // A change the store refused rolls every pending change back;
            // the draft is kept whole to be written by a later recording.
            unsaved_.push_back(std::move(p.draft));
        }
    }
    // Replaced before didChange(), so the list is already settled when the observer runs.
    pending_ = std::move(still);
    if (wrote) didChange();
}

// Also runs when an operation returns an error, so rows left over from an earlier failure are
// settled by whichever operation comes next, even one that only reads.
HistoryStore::OperationEnd::~OperationEnd() {
    store.settlePending(context);
    context.releaseTransaction();
}

// --- Final text and corrections ---

HistoryStore::Result<std::optional<CorrectionEvent>> HistoryStore::applyFinalText(Uuid identifier,
                                                                                  std::string finalText, Date date) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    co_return applyFinalText(**context, identifier, finalText, date);
}

HistoryStore::Result<std::optional<CorrectionEvent>> HistoryStore::recordCorrection(std::string heard,
                                                                                    std::string meant) {
    co_await hop(executor());
    using Answer = std::optional<CorrectionEvent>;
    // A word that folds to nothing, such as plain punctuation, can match no word, so the answer is
    // none before the store is opened.
    const std::string foldedHeard = WordTokenizer::foldedWords(heard);
    if (foldedHeard.empty()) co_return Answer();
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};

    FetchDescriptor<Dictation> newest;
    newest.sortBy.emplace_back(Dictation::createdAt, SortOrder::reverse);
    newest.fetchLimit = 20;
    auto rows = (*context)->fetch(newest);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    // The first row that holds the word ends the search. If the two newest dictations lack it and
    // the third has it, only the third is corrected, and older ones keep theirs.
    for (const auto& row : *rows) {
        auto corrected = FinalTextEditor::replacingWord(currentText(*row), foldedHeard, meant);
        if (!corrected) continue;
        co_return applyFinalText(**context, row->get(Dictation::identifier), *corrected, now());
    }
    co_return Answer();
}

HistoryStore::Result<std::optional<CorrectionEvent>> HistoryStore::recordCorrection(Uuid identifier, std::string heard,
                                                                                    std::string meant) {
    co_await hop(executor());
    using Answer = std::optional<CorrectionEvent>;
    const std::string foldedHeard = WordTokenizer::foldedWords(heard);
    if (foldedHeard.empty()) co_return Answer();
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto row = DictationRows::fetchDictation(**context, identifier);
    if (!row) co_return tl::unexpected(row.error());
    // A missing dictation is an error here, while a dictation without the word gives an empty
    // answer further down.
    if (!*row) co_return tl::unexpected(AnyError(StoreError::notFound()));
    auto corrected = FinalTextEditor::replacingWord(currentText(**row), foldedHeard, meant);
    if (!corrected) co_return Answer();
    co_return applyFinalText(**context, identifier, *corrected, now());
}

// The shared last step of the public applyFinalText() and both recordCorrection() operations. It
// expects to run on the executor with the caller's OperationEnd in place. An empty answer means
// that nothing was written, so neither the index nor the observer is bothered.
tl::expected<std::optional<CorrectionEvent>, AnyError>
HistoryStore::applyFinalText(ModelContext& context, const Uuid& identifier, const std::string& finalText, Date date) {
    auto applied = FinalTextEditor::apply(context, identifier, finalText, date);
    if (applied && *applied) didChange();
    return applied;
}

// --- Reading ---

HistoryStore::Result<std::optional<DictationRecord>> HistoryStore::dictationRecord(Uuid identifier) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto row = DictationRows::fetchDictation(**context, identifier);
    if (!row) co_return tl::unexpected(row.error());
    // An unknown identifier is a normal answer here, not notFound.
    if (!*row) co_return std::optional<DictationRecord>();
    co_return std::optional<DictationRecord>(DictationRecordMapping::record(**row));
}

HistoryStore::Result<std::vector<DictationRecord>> HistoryStore::recentRecords(std::int64_t limit) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    co_return DictationRows::newest(**context, limit);
}

HistoryStore::Result<std::int64_t> HistoryStore::dictationCount() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto count = (*context)->fetchCount<Dictation>();
    if (!count) co_return tl::unexpected(AnyError(count.error()));
    co_return *count;
}

HistoryStore::Result<std::vector<DictationRecord>> HistoryStore::filteredRecords(std::string query,
                                                                                 std::int64_t limit) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    const std::string folded = WordTokenizer::foldedWords(query);
    if (folded.empty()) co_return DictationRows::newest(**context, limit);
    // The failure that workingContext() ignored is reported to the caller here, because a search
    // cannot be answered without the index.
    auto connection = sql_.get();
    if (!connection) co_return tl::unexpected(connection.error());
    // Rows written since the last refresh (by another connection, say) are
    // indexed first; without that they would be missing from the answer.
    if (auto done = (*connection)->refreshIndex(); !done) {
        sql_.noteFailure(done.error());
        co_return tl::unexpected(AnyError(done.error()));
    }
    // The query is folded in the same way as the indexed text; searching for the raw query would
    // miss words that differ only in case or accents.
    auto found = (*connection)->search(folded, limit);
    if (!found) {
        sql_.noteFailure(found.error());
        co_return tl::unexpected(AnyError(found.error()));
    }
    co_return std::move(*found);
}

HistoryStore::Result<std::vector<SessionSummary>> HistoryStore::recentDictationStats(std::int64_t limit) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto connection = sql_.get();
    if (!connection) co_return tl::unexpected(connection.error());
    auto records = (*connection)->newestForStatistics(limit);
    if (!records) {
        sql_.noteFailure(records.error());
        co_return tl::unexpected(AnyError(records.error()));
    }
    DictationRecordMapping::SummaryMaker summary(currentTimeZone_());
    std::vector<SessionSummary> summaries;
    summaries.reserve(records->size());
    // The limit has already picked the newest rows, which arrive newest first; walking backwards
    // puts them in the promised order. Rows 9, 8, 7 become summaries 7, 8, 9.
    for (auto it = records->rbegin(); it != records->rend(); ++it) summaries.push_back(summary(*it));
    co_return summaries;
}

HistoryStore::Result<DayDictationStats> HistoryStore::dayStatistics(DayKey day) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto connection = sql_.get();
    if (!connection) co_return tl::unexpected(connection.error());
    const std::string key = day.isoString();
    auto rows = (*connection)->dayRows(key);
    if (!rows) {
        sql_.noteFailure(rows.error());
        co_return tl::unexpected(AnyError(rows.error()));
    }
    // Asked once, so that all rows of one answer are judged in the same zone even if the current
    // zone changes meanwhile.
    const TimeZone zone = currentTimeZone_();
    const Calendar calendar = Calendar::gregorian(zone);
    DayDictationStats stats;
    for (const HistorySql::DayRow& row : *rows) {
        // A row with a day key is taken as the query chose it. One without is placed by its
        // creation time: created at 23:30 UTC on 1 March, it counts for 2 March when the current
        // zone is two hours ahead of UTC.
        if (row.dayKey.empty() && DayKey::make(row.createdAt, zone, calendar).isoString() != key) continue;
        ++stats.dictationCount;
        stats.insertedWordCount += row.insertedWordCount;
        // Rows without a speed still count as dictations, so this list can be shorter than the
        // count: speeds of 120, 0 and 90 give a count of 3 and the list 120, 90.
        if (row.wordsPerMinute > 0) stats.wordsPerMinute.push_back(row.wordsPerMinute);
    }
    co_return stats;
}

HistoryStore::Result<std::vector<CorrectionSpan>> HistoryStore::correctionsSince(std::optional<Date> since) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    // The store selects the corrected rows; reading every row to keep a few
    // would cost a heavy user's whole history on every call.
    FetchDescriptor<Dictation> descriptor;
    // Without a date, having any correction time at all is what marks a row as corrected.
    if (since)
        descriptor.predicate = Dictation::finalTextUpdatedAt >= *since;
    else
        descriptor.predicate = Dictation::finalTextUpdatedAt != std::optional<Date>();
    descriptor.sortBy.emplace_back(Dictation::createdAt, SortOrder::reverse);
    auto rows = (*context)->fetch(descriptor);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    std::vector<CorrectionSpan> spans;
    // One dictation can add several spans or none, so the answer's size says nothing about how
    // many dictations were corrected.
    for (const auto& row : *rows) {
        const CorrectionAnalysis analysis =
            CorrectionClassifier::analyze(row->get(Dictation::insertedText), row->get(Dictation::finalText), 3);
        spans.insert(spans.end(), analysis.spans.begin(), analysis.spans.end());
    }
    co_return spans;
}

// --- Roll-ups ---

HistoryStore::Result<std::int64_t> HistoryStore::rebuildDailyRollups(std::string deviceName, Date date) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto connection = sql_.get();
    if (!connection) co_return tl::unexpected(connection.error());
    auto rebuilt = DailyRollupBuilder::rebuild(**context, **connection, currentTimeZone_(), deviceName, date);
    // The builder works through both the context and the SQL connection, and its error may be of
    // any kind; the AnyError overload passes only a ModelError on to the container.
    if (!rebuilt) sql_.noteFailure(rebuilt.error());
    co_return rebuilt;
}

HistoryStore::Result<std::int64_t> HistoryStore::dailyRollupCount() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto count = (*context)->fetchCount<DailyRollup>();
    if (!count) co_return tl::unexpected(AnyError(count.error()));
    co_return *count;
}

HistoryStore::Result<std::vector<DailyRollupRecord>> HistoryStore::dailyRollups() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    co_return DailyRollupBuilder::records(**context);
}

// Needs no hop or OperationEnd of its own: dailyRollups() does both, and the sums are made from
// the records it returns, without touching the store.
HistoryStore::Result<HistoryTotals> HistoryStore::historyTotals() {
    auto rollups = co_await dailyRollups();
    if (!rollups) co_return tl::unexpected(rollups.error());
    co_return HistoryTotals::fromRollups(*rollups);
}

HistoryStore::Result<std::int64_t> HistoryStore::relabelDeviceNames() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    co_return DeviceNameRelabelling::apply(**context);
}

// --- Retention and deletion ---

HistoryStore::Result<PurgeReport> HistoryStore::applyRetention(RetentionPreset preset, Date now) {
    co_await hop(executor());
    // Nothing can expire under this preset, so the store is not opened.
    if (preset == RetentionPreset::forever) co_return PurgeReport();
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto report = HistoryPurge::applyRetention(**context, preset, now, currentTimeZone_());
    // A purge that found nothing to remove leaves the observer untold.
    if (report && !report->isEmpty()) didChange();
    co_return report;
}

HistoryStore::Result<void> HistoryStore::deleteDictation(Uuid identifier) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto deleted = HistoryPurge::deleteDictation(**context, identifier);
    // An unknown identifier arrives here as an error, so it causes no index refresh and no notice.
    if (deleted) didChange();
    co_return deleted;
}

HistoryStore::Result<void> HistoryStore::deleteAll() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto deleted = HistoryPurge::deleteAll(**context);
    if (deleted) didChange();
    co_return deleted;
}

// --- Export and import ---

HistoryStore::Result<std::string> HistoryStore::exportHistory(HistoryExportFormat format, std::int64_t maximum) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto records = DictationRows::newest(**context, maximum);
    if (!records) co_return tl::unexpected(records.error());
    auto document = HistoryExport::render(*records, format, now(), currentTimeZone_());
    if (!document) co_return tl::unexpected(AnyError(document.error()));
    co_return std::move(*document);
}

HistoryStore::Result<std::int64_t> HistoryStore::exportHistory(HistoryExportFormat format, ExportSink write) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    // The stream is given the total before its first text, and the same number bounds the loop
    // below.
    auto total = (*context)->fetchCount<Dictation>();
    if (!total) co_return tl::unexpected(AnyError(total.error()));
    HistoryExportStream stream(format, *total, now(), currentTimeZone_());
    if (!write(stream.begin())) co_return tl::unexpected(AnyError(StoreError::exportFailed()));
    // The number already written serves as the offset of the next page. With 1200 dictations the
    // pages start at 0, 500 and 1000 and hold 500, 500 and 200 rows. This works only because
    // page() advances written() by the rows it was given.
    while (stream.written() < *total) {
        auto records = DictationRows::newest(**context, exportPageSize, stream.written());
        if (!records) co_return tl::unexpected(records.error());
        // An empty page would not advance the count, so without this exit the loop could run
        // forever if fewer rows came back than were counted.
        if (records->empty()) break;
        auto text = stream.page(*records);
        if (!text) co_return tl::unexpected(AnyError(text.error()));
        if (!write(*text)) co_return tl::unexpected(AnyError(StoreError::exportFailed()));
    }
    if (!write(stream.end())) co_return tl::unexpected(AnyError(StoreError::exportFailed()));
    co_return stream.written();
}

namespace {

// Each row refused, with why; a file of many such rows names the first
// ones and counts the rest.
void logRefusals(const std::vector<std::string>& refusals, std::size_t rows) {
    if (refusals.empty()) return;
    const platform::Logger log("History");
    // With 25 refusals among 100 rows, 20 are named, one line speaks of 5 more, and the last line
    // says 25 of 100.
    constexpr std::size_t named = 20;
    for (std::size_t i = 0; i < refusals.size() && i < named; ++i) log.error("import refused %{public}s", refusals[i]);
    if (refusals.size() > named)
        log.error("import refused %{public}ld more rows that a dictation cannot hold",
                  static_cast<long>(refusals.size() - named));
    log.error("import refused %{public}ld of %{public}ld rows", static_cast<long>(refusals.size()),
              static_cast<long>(rows));
}

} // namespace

HistoryStore::Result<HistoryImportReport> HistoryStore::importHistory(std::string bytes) {
    co_await hop(executor());
    HistoryImportReport report;
    std::vector<std::string> refusals;
    auto rows = ImportedDictation::decodeFile(bytes);
    if (!rows) {
        // Not exportFailed, whose sentence would tell the user an export failed.
        co_return tl::unexpected(AnyError(StoreError::importFailed()));
    }
    // A valid but empty array is a success with an untouched report, and the store is not opened.
    if (rows->empty()) co_return report;
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const OperationEnd end{*this, **context};
    auto imported = HistoryImport::importRows(**context, *rows, currentTimeZone_(), report, refusals);
    // Comes before the error check because importRows() fills the report as it goes: rows stored
    // before a failure must still reach the index and the observer. The refusals are logged before
    // it for the same reason.
    if (report.imported > 0) didChange();
    logRefusals(refusals, rows->size());
    // After a failure the caller gets only the error, not the counts gathered so far.
    if (!imported) co_return tl::unexpected(imported.error());
    co_return report;
}

} // namespace quillotte
