/*
 * Moves the history out to a file format and back in. Export either renders one document in memory
 * or writes page by page to a sink, and both take their rows from newest, latest first. Import
 * tries the simple list of ImportedDictation rows first and falls back to the history's own JSON
 * export, which restoreExported puts back in batches. Both imports pass over identifiers that are
 * already stored, so the same file can be read again without doubling rows. The search index is
 * refreshed once at the end, not for each row.
 */
#include "DictationData/History/HistoryExport.h"
#include "DictationData/History/HistoryExportStream.h"
#include "DictationData/History/DictationRecordMapping.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/History/ImportedDictation.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Concurrency/Hop.h"

#include "Platform/Log/Logger.h"

#include <set>

namespace quillotte {

// Holds all chosen records and the finished document in memory at once; the overload with a sink
// needs only a page at a time. A maximum of zero or less renders a document without records.
HistoryStore::Result<std::string> HistoryStore::exportHistory(HistoryExportFormat format, std::int64_t maximum) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto records = newest(**context, maximum);
    if (!records) co_return tl::unexpected(records.error());
    auto document = HistoryExport::render(*records, format, now(), currentTimeZone_());
    if (!document) co_return tl::unexpected(AnyError(document.error()));
    co_return std::move(*document);
}

// Does not hop, so the caller must already be on the store's executor. An error replaces the
// report, yet batches saved before it stay in the store; running the import again skips those rows
// and goes on with the rest.
tl::expected<HistoryImportReport, AnyError> HistoryStore::restoreExported(const std::vector<DictationRecord>& records) {
    HistoryImportReport report;
    if (records.empty()) return report;
    auto context = workingContext();
    if (!context) return tl::unexpected(context.error());
    std::int64_t pending = 0;
    // Rows move from pending to imported only after their save succeeded, so the report never
    // counts rows that were lost. A failed save rolls back its own batch and leaves earlier ones
    // alone.
    auto saveBatch = [&]() -> tl::expected<void, AnyError> {
        if (pending == 0) return {};
        if (auto saved = (*context)->save(); !saved) {
            (*context)->rollback();
            return tl::unexpected(AnyError(saved.error()));
        }
        report.imported += pending;
        pending = 0;
        return {};
    };
    // Catches an identifier that occurs twice in the given records, whether or not the store's
    // count takes in rows still waiting for their batch to be saved.
    std::set<Uuid> seen;
    // A default-constructed expected<void> holds success, so an undisturbed loop leaves the way
    // open for the final save.
    tl::expected<void, AnyError> outcome;
    for (const DictationRecord& record : records) {
        FetchDescriptor<Dictation> stored;
        stored.predicate = Dictation::identifier == record.identifier;
        stored.fetchLimit = 1;
        auto found = (*context)->fetchCount(stored);
        if (!found) {
            outcome = tl::unexpected(AnyError(found.error()));
            break;
        }
        // The set is consulted only when the store has no such row. Inserting and testing are one
        // step, so the first record of an identifier passes and a repeat is skipped.
        if (*found > 0 || !seen.insert(record.identifier).second) {
            ++report.skipped;
            continue;
        }
        (*context)->insert(DictationRecordMapping::row(record));
        // Saves each time a full page is pending. For two pages and three records, the loop saves
        // twice and the call after it saves the last three.
        if (++pending == exportPageSize && !(outcome = saveBatch())) break;
    }
    if (outcome) outcome = saveBatch();
    // Runs before the error is returned, because batches that were saved ahead of a failure have
    // to become searchable too.
    if (report.imported > 0) refreshSearchIndex();
    if (!outcome) return tl::unexpected(outcome.error());
    return report;
}

// Writes a beginning, the pages and an end to the sink, with the row count fixed up front and
// handed to the stream. Whatever was written before an error stays with the sink, so the caller
// has to treat its output as incomplete when this fails.
HistoryStore::Result<std::int64_t> HistoryStore::exportHistory(HistoryExportFormat format, ExportSink write) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto total = (*context)->fetchCount<Dictation>();
    if (!total) co_return tl::unexpected(AnyError(total.error()));
    HistoryExportStream stream(format, *total, now(), currentTimeZone_());
    if (!write(stream.begin())) co_return tl::unexpected(AnyError(StoreError::exportFailed()));
    while (stream.written() < *total) {
        // The number of rows written so far serves as the offset of the next page, which works
        // because newest gives equal dates a fixed order.
        auto records = newest(**context, exportPageSize, stream.written());
        if (!records) co_return tl::unexpected(records.error());
        // If rows vanish after the count, the total can no longer be reached; an empty page then
        // ends the loop, which would otherwise run forever.
        if (records->empty()) break;
        auto text = stream.page(*records);
        if (!text) co_return tl::unexpected(AnyError(text.error()));
        if (!write(*text)) co_return tl::unexpected(AnyError(StoreError::exportFailed()));
    }
    if (!write(stream.end())) co_return tl::unexpected(AnyError(StoreError::exportFailed()));
    co_return stream.written();
}

// A row that cannot be decoded fails the whole file, while a row whose durations do not fit is
// refused alone and the others go on. Rows already stored count as skipped.
HistoryStore::Result<HistoryImportReport> HistoryStore::importHistory(std::string bytes) {
    co_await hop(executor());
    auto rows = ImportedDictation::decodeFile(bytes);
    if (!rows) {
        // The history's own export comes back whole, field for field.
        if (auto exported = HistoryExport::readJson(bytes)) co_return restoreExported(*exported);
        // A fault of the whole file has an empty path and is logged as "the top". The log names
        // the kind of error and a place, not the dictated text.
        platform::Logger("History").error("import refused: %{public}s at %{public}s", caseName(rows.error().kind),
                                          rows.error().codingPath.empty() ? std::string("the top")
                                                                          : rows.error().codingPath.front());
        co_return tl::unexpected(AnyError(StoreError::importFailed()));
    }
    HistoryImportReport report;
    if (rows->empty()) co_return report;
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const TimeZone zone = currentTimeZone_();
    tl::expected<HistoryImportReport, AnyError> outcome = report;
    for (const ImportedDictation& row : *rows) {
        if (!row.fitsADictation()) {
            ++report.refused;
            continue;
        }
        FetchDescriptor<Dictation> stored;
        stored.predicate = Dictation::identifier == row.identifier;
        stored.fetchLimit = 1;
        auto found = (*context)->fetchCount(stored);
        if (!found) {
            outcome = tl::unexpected(AnyError(found.error()));
            break;
        }
        if (*found > 0) {
            ++report.skipped;
            continue;
        }
        DictationDraft draft;
        draft.identifier = row.identifier;
        draft.createdAt = row.createdAt;
        // The imported rows carry no time zone, so the current one is used for all of them.
        draft.timeZone = zone;
        draft.rawTranscript = row.rawTranscript;
        draft.cleanedText = row.cleanedText;
        draft.insertedText = row.insertedText;
        draft.targetBundleIdentifier = row.targetBundleIdentifier;
        draft.holdDuration = milliseconds(row.holdDurationMilliseconds);
        draft.speechDuration = milliseconds(row.speechDurationMilliseconds);
        // The file names a single source, which stands for both the speech and the cleanup engine;
        // the fixed "imported" marks keep such rows apart from dictations made here.
        draft.speechEngineIdentifier = row.source;
        draft.speechModelBuild = "imported";
        draft.cleanupEngineIdentifier = row.source;
        draft.cleanupModelBuild = "imported";
        draft.insertionStrategy = "imported";
        if (auto recorded = record(**context, draft); !recorded) {
            outcome = tl::unexpected(recorded.error());
            break;
        }
        ++report.imported;
    }
    // Also reached after a failure midway, so that the rows recorded up to then can be found by a
    // search.
    if (report.imported > 0) refreshSearchIndex();
    if (report.refused > 0)
        platform::Logger("History").error(
            "import skipped %{public}ld of %{public}ld rows: their durations are more than a dictation can hold",
            static_cast<long>(report.refused), static_cast<long>(rows->size()));
    if (!outcome) co_return outcome;
    co_return report;
}

} // namespace quillotte
