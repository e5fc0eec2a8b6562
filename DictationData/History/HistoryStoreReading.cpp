/*
 * Answers read requests on the history: single records, the newest ones, text searches, statistics
 * and correction spans. Each coroutine hops to the store's executor, opens the working context and
 * hands any error back to the caller. Plain reads go through the context and
 * DictationRecordMapping, while search and statistics use the SQL connection. The shared helper
 * newest does not hop, so it has to be called from code that already has.
 */
#include "DictationData/History/DictationRecordMapping.h"
#include "DictationData/History/HistorySql.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Models/Dictation.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Personalization/CorrectionClassifier.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>

namespace quillotte {

// Creation date is the first sort key and the identifier only breaks ties, so the order in which
// the keys are added matters. The offset counts rows in that order: limit 50 with offset 100 gives
// the 101st to the 150th newest.
tl::expected<std::vector<DictationRecord>, AnyError> HistoryStore::newest(ModelContext& context, std::int64_t limit,
                                                                           std::int64_t offset) {
    std::vector<DictationRecord> records;
    // Zero and negative limits end here with an empty list, so they never reach the store as a
    // fetch limit.
    if (limit <= 0) return records;
    FetchDescriptor<Dictation> descriptor;
    descriptor.sortBy.emplace_back(Dictation::createdAt, SortOrder::reverse);
    descriptor.fetchLimit = limit;
    descriptor.fetchOffset = offset;
    // Dictations of the same instant in one fixed order, so that pages of
    // an export never repeat or skip one.
    descriptor.sortBy.emplace_back(Dictation::identifier);
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    records.reserve(rows->size());
    for (const auto& row : *rows) records.push_back(DictationRecordMapping::record(*row));
    return records;
}

// An unknown identifier gives an empty optional rather than the notFound error that the correcting
// methods return, so callers can tell a missing row from a failed read.
HistoryStore::Result<std::optional<DictationRecord>> HistoryStore::dictationRecord(Uuid identifier) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto row = fetchDictation(**context, identifier);
    if (!row) co_return tl::unexpected(row.error());
    if (!*row) co_return std::optional<DictationRecord>();
    co_return std::optional<DictationRecord>(DictationRecordMapping::record(**row));
}

HistoryStore::Result<std::vector<DictationRecord>> HistoryStore::recentRecords(std::int64_t limit) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    co_return newest(**context, limit);
}

// Counts in the store without loading the rows.
HistoryStore::Result<std::int64_t> HistoryStore::dictationCount() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto count = (*context)->fetchCount<Dictation>();
    if (!count) co_return tl::unexpected(AnyError(count.error()));
    co_return *count;
}

// Has two paths. A query that folds to nothing lists the newest records; anything else brings the
// index up to date and searches it with the folded words. Failures of the index or the search are
// also reported to the container as damage, unlike failures of the plain listing.
HistoryStore::Result<std::vector<DictationRecord>> HistoryStore::filteredRecords(std::string query,
                                                                                 std::int64_t limit) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const std::string folded = WordTokenizer::foldedWords(query);
    // Decided before the SQL connection is asked for, so an empty search box does not depend on
    // the index at all.
    if (folded.empty()) co_return newest(**context, limit);
    auto connection = sql();
    if (!connection) co_return tl::unexpected(connection.error());
    // Rows written since the last refresh (by another connection, say) are
    // indexed first; without that they would be missing from the answer.
    if (auto done = (*connection)->refreshIndex(); !done) {
        container()->reportDamage(done.error());
        co_return tl::unexpected(AnyError(done.error()));
    }
    auto found = (*connection)->search(folded, limit);
    if (!found) {
        container()->reportDamage(found.error());
        co_return tl::unexpected(AnyError(found.error()));
    }
    co_return std::move(*found);
}

// The context is not read here, but it is asked for first, so a store that cannot be opened is
// reported before the SQL connection is tried.
HistoryStore::Result<std::vector<SessionSummary>> HistoryStore::recentDictationStats(std::int64_t limit) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto connection = sql();
    if (!connection) co_return tl::unexpected(connection.error());
    auto records = (*connection)->newestForStatistics(limit);
    if (!records) co_return tl::unexpected(AnyError(records.error()));
    DictationRecordMapping::SummaryMaker summary(currentTimeZone_());
    std::vector<SessionSummary> summaries;
    summaries.reserve(records->size());
    // Walks the rows from last to first, so the summaries come out in the reverse of the query's
    // order. The summary maker is one object called for each row in turn, so it sees them in this
    // order too.
    for (auto it = records->rbegin(); it != records->rend(); ++it) summaries.push_back(summary(*it));
    co_return summaries;
}

// Adds up one day from the rows that the query offers for its key. The zone and calendar are
// fetched once, so all rows are judged by the same time zone.
HistoryStore::Result<DayDictationStats> HistoryStore::dayStatistics(DayKey day) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto connection = sql();
    if (!connection) co_return tl::unexpected(connection.error());
    const std::string key = day.isoString();
    auto rows = (*connection)->dayRows(key);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    const TimeZone zone = currentTimeZone_();
    const Calendar calendar = Calendar::gregorian(zone);
    DayDictationStats stats;
    for (const HistorySql::DayRow& row : *rows) {
        // A row that carries a day key is taken as the query chose it. One without a key is dated
        // from its creation time in the current zone: 23:30 UTC on 1 March counts for 2 March at
        // UTC+1 and is skipped when 1 March was asked for.
        if (row.dayKey.empty() && DayKey::make(row.createdAt, zone, calendar).isoString() != key) continue;
        ++stats.dictationCount;
        stats.insertedWordCount += row.insertedWordCount;
        // Dictations without a positive speed still count as dictations and add their words, but
        // they stay out of the speed list, where a zero would drag down any average taken from it.
        if (row.wordsPerMinute > 0) stats.wordsPerMinute.push_back(row.wordsPerMinute);
    }
    co_return stats;
}

// Analyses each corrected dictation again on every call, comparing inserted with final text, and
// joins the spans into one list. The spans keep the order of the rows, newest dictation first.
HistoryStore::Result<std::vector<CorrectionSpan>> HistoryStore::correctionsSince(std::optional<Date> since) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    // The store selects the corrected rows; reading every row to keep a few
    // would cost a heavy user's whole history on every call.
    FetchDescriptor<Dictation> descriptor;
    // The bound is inclusive and applies to the time of the correction, not of the dictation, so
    // an old dictation corrected yesterday is found. Without a bound, each row that has a
    // correction date qualifies.
    if (since)
        descriptor.predicate = Dictation::finalTextUpdatedAt >= *since;
    else
        descriptor.predicate = Dictation::finalTextUpdatedAt != std::optional<Date>();
    descriptor.sortBy.emplace_back(Dictation::createdAt, SortOrder::reverse);
    auto rows = (*context)->fetch(descriptor);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    std::vector<CorrectionSpan> spans;
    for (const auto& row : *rows) {
        const CorrectionAnalysis analysis =
            CorrectionClassifier::analyze(row->get(Dictation::insertedText), row->get(Dictation::finalText), 3);
        // A row whose analysis finds no spans adds nothing, so the result cannot be matched to the
        // rows by position.
        spans.insert(spans.end(), analysis.spans.begin(), analysis.spans.end());
    }
    co_return spans;
}

} // namespace quillotte
