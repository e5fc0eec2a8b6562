/*
 * Stands in for the stored history in tests: reads, fixes and deletions work on a plain vector,
 * and a flag per kind of failure turns an operation into an error. Tests fill `rows` directly, set
 * flags, then look at the rows and the call counters. The `dictation` helper builds records whose
 * day and creation time agree. Nothing here sorts, so a test has to keep `rows` newest first
 * itself.
 */
#pragma once

#include "ZudavavozIze/History/HistoryBackend.h"
#include "ZudavavozIze/History/HistoryGrouping.h"

#include <algorithm>

namespace quillotte::testing {

// The history in memory, newest first, with a switch per operation that
// makes it fail as a full disk would.
class FakeHistoryBackend final : public HistoryBackend {
public:
    std::vector<DictationRecord> rows;
    // Also makes dayStatistics fail, not just recentRecords.
    bool failsRead = false;
    bool failsCount = false;
    bool failsApply = false;
    bool failsDelete = false;
    bool failsDeleteAll = false;
    bool failsExport = false;
    // Filled by deleteDictation, even for an identifier that no row has; deleteAll leaves it
    // alone.
    std::vector<Uuid> deleted;
    // Counts calls that fail as well as those that store something.
    int applyCalls = 0;
    // Counts recentRecords alone, so a test can tell whether a page read the list again.
    int readCalls = 0;

    static AnyError diskFull() { return AnyError::foreign("test", 1, "the disk is full"); }

    Result<std::vector<DictationRecord>> recentRecords(std::int64_t limit) override {
        ++readCalls;
        if (failsRead) co_return tl::unexpected(diskFull());
        // Copies the first rows up to the limit: with 3 rows, a limit of 2 gives two and a limit
        // of 10 gives all three. The limit must not be negative.
        co_return std::vector<DictationRecord>(rows.begin(), rows.begin() + std::min<std::int64_t>(limit, rows.size()));
    }
    Result<std::int64_t> dictationCount() override {
        if (failsCount) co_return tl::unexpected(diskFull());
        co_return std::int64_t(rows.size());
    }
    Result<std::optional<CorrectionEvent>> applyFinalText(DictationRecord record, std::string finalText,
                                                          Date date) override {
        ++applyCalls;
        if (failsApply) co_return tl::unexpected(diskFull());
        for (DictationRecord& row : rows) {
            if (row.identifier != record.identifier) continue;
            // A text equal to the one already shown succeeds without an event and leaves the row
            // and its date untouched.
            if (HistoryGrouping::shownText(row) == finalText) co_return std::optional<CorrectionEvent>();
            const std::string inserted = row.insertedText;
            row.finalText = finalText;
            row.finalTextUpdatedAt = date;
            // The event pairs the new text with the text first inserted, even if the row had been
            // fixed before.
            co_return std::optional<CorrectionEvent>(
                CorrectionEvent{row.identifier, date, inserted, finalText, row.targetBundleIdentifier, "Mac"});
        }
        // An unknown identifier ends in the same error as a full disk.
        co_return tl::unexpected(diskFull());
    }
    Result<void> deleteDictation(Uuid identifier) override {
        if (failsDelete) co_return tl::unexpected(diskFull());
        deleted.push_back(identifier);
        std::erase_if(rows, [&](const DictationRecord& r) { return r.identifier == identifier; });
        co_return tl::expected<void, AnyError>();
    }
    Result<void> deleteAll() override {
        if (failsDeleteAll) co_return tl::unexpected(diskFull());
        rows.clear();
        co_return tl::expected<void, AnyError>();
    }
    Result<std::string> exportHistory(HistoryExportFormat format, std::int64_t limit) override {
        if (failsExport) co_return tl::unexpected(diskFull());
        co_return std::string(rawValue(format)) + " of " + std::to_string(std::min<std::int64_t>(limit, rows.size()));
    }
    Result<std::vector<SessionSummary>> recentDictationStats(std::int64_t) override {
        co_return std::vector<SessionSummary>();
    }
    Result<std::vector<CorrectionSpan>> correctionsSince(std::optional<Date>) override {
        co_return std::vector<CorrectionSpan>();
    }
    Result<DayDictationStats> dayStatistics(DayKey day) override { return dayOf(this, std::move(day)); }

private:
    // `day` is a by-value parameter, so the coroutine keeps its own copy; the backend is held by
    // pointer and must outlive the task.
    static Result<DayDictationStats> dayOf(FakeHistoryBackend* self, DayKey day) {
        if (self->failsRead) co_return tl::unexpected(diskFull());
        DayDictationStats stats;
        for (const DictationRecord& r : self->rows) {
            // Matches the stored day text, not the creation time.
            if (r.dayKey != day.isoString()) continue;
            ++stats.dictationCount;
            stats.insertedWordCount += r.insertedWordCount;
            // A speed of 0 is left out of the list, but the dictation and its words still count.
            if (r.wordsPerMinute > 0) stats.wordsPerMinute.push_back(r.wordsPerMinute);
        }
        co_return stats;
    }
};

// A dictation of `day` ("2026-03-14") at `hour`, with its texts.
inline DictationRecord dictation(const std::string& day, int hour, std::string inserted, std::string raw = {}) {
    DictationRecord r;
    r.identifier = Uuid::random();
    r.dayKey = day;
    // `day` must parse. A test that wants a malformed key overwrites `dayKey` afterwards, which
    // leaves a valid creation time.
    const auto key = *DayKey::parse(day);
    const Calendar utc = Calendar::gregorian(TimeZone::utc());
    r.createdAt = *utc.date({key.year, key.month, key.day, hour, 0, 0});
    r.insertedText = std::move(inserted);
    r.rawTranscript = std::move(raw);
    // Fixed whatever the text says, so totals are easy to predict; tests that need another count
    // set it themselves.
    r.insertedWordCount = 3;
    r.targetBundleIdentifier = "org.gnome.TextEditor";
    return r;
}

} // namespace quillotte::testing
