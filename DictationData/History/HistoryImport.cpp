#include "DictationData/History/HistoryImport.h"

#include "DictationData/History/DictationRecordMapping.h"
#include "DictationData/History/DictationRows.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"

#include <cmath>
#include <set>

namespace quillotte {

namespace {

// What a dictation can hold: no duration or count beyond a day's worth of
// milliseconds, no negative hold, speech or count, a finite speed. Beyond
// that a row of an edited export would overflow the sums built on it (the
// day totals). The stage timings are only bounded: they are measured
// apart, and a row this store wrote comes back as it was.
bool fitsADictation(const DictationRecord& r) {
    constexpr std::int64_t most = ImportedDictation::longestDurationMilliseconds;
    const auto fits = [](std::int64_t n) { return n >= 0 && n <= most; };
    const auto bounded = [](std::int64_t n) { return n >= -most && n <= most; };
    const auto holdable = [](const std::string& text) { return text.find('\0') == std::string::npos; };
    for (const std::string* text :
         {&r.rawTranscript, &r.cleanedText, &r.insertedText, &r.finalText, &r.targetBundleIdentifier,
          &r.speechEngineIdentifier, &r.cleanupEngineIdentifier, &r.insertionStrategy, &r.sourceDeviceName})
        if (!holdable(*text)) return false;
    return fits(r.holdDurationMilliseconds) && fits(r.speechDurationMilliseconds) &&
           bounded(r.transcriptionMilliseconds) && bounded(r.cleanupMilliseconds) && bounded(r.insertionMilliseconds) &&
           fits(r.insertedWordCount) && fits(r.wordsCorrectedCount) && fits(r.dictionaryFixCount) &&
           std::isfinite(r.wordsPerMinute) && r.wordsPerMinute >= 0 &&
           std::isfinite(r.createdAt.secondsSinceReferenceDate);
}

} // namespace

tl::expected<void, AnyError> HistoryImport::importRows(ModelContext& context,
                                                       const std::vector<ImportedDictation>& rows, const TimeZone& zone,
                                                       HistoryImportReport& report) {
    for (const ImportedDictation& row : rows) {
        if (!row.fitsADictation()) {
            ++report.refused;
            continue;
        }
        FetchDescriptor<Dictation> stored;
        stored.predicate = Dictation::identifier == row.identifier;
        stored.fetchLimit = 1;
        auto found = context.fetchCount(stored);
        if (!found) {
            return tl::unexpected(AnyError(found.error()));
        }
        if (*found > 0) {
            ++report.skipped;
            continue;
        }
        DictationDraft draft;
        draft.identifier = row.identifier;
        draft.createdAt = row.createdAt;
        draft.timeZone = zone;
        draft.rawTranscript = row.rawTranscript;
        draft.cleanedText = row.cleanedText;
        draft.insertedText = row.insertedText;
        draft.targetBundleIdentifier = row.targetBundleIdentifier;
        draft.holdDuration = milliseconds(row.holdDurationMilliseconds);
        draft.speechDuration = milliseconds(row.speechDurationMilliseconds);
        draft.speechEngineIdentifier = row.source;
        draft.speechModelBuild = "imported";
        draft.cleanupEngineIdentifier = row.source;
        draft.cleanupModelBuild = "imported";
        draft.insertionStrategy = "imported";
        if (auto recorded = DictationRows::record(context, draft); !recorded) return tl::unexpected(recorded.error());
        ++report.imported;
    }
    return {};
}

tl::expected<void, AnyError> HistoryImport::restoreExported(ModelContext& context,
                                                            const std::vector<DictationRecord>& records,
                                                            std::int64_t pageSize, HistoryImportReport& report) {
    std::int64_t pending = 0;
    auto saveBatch = [&]() -> tl::expected<void, AnyError> {
        if (pending == 0) return {};
        if (auto saved = context.save(); !saved) {
            context.rollback();
            return tl::unexpected(AnyError(saved.error()));
        }
        report.imported += pending;
        pending = 0;
        return {};
    };
    std::set<Uuid> seen;
    tl::expected<void, AnyError> outcome;
    for (const DictationRecord& record : records) {
        if (!fitsADictation(record)) {
            ++report.refused;
            continue;
        }
        FetchDescriptor<Dictation> stored;
        stored.predicate = Dictation::identifier == record.identifier;
        stored.fetchLimit = 1;
        auto found = context.fetchCount(stored);
        if (!found) {
            outcome = tl::unexpected(AnyError(found.error()));
            break;
        }
        if (*found > 0 || !seen.insert(record.identifier).second) {
            ++report.skipped;
            continue;
        }
        context.insert(DictationRecordMapping::row(record));
        if (++pending == pageSize && !(outcome = saveBatch())) break;
    }
    if (outcome) outcome = saveBatch();
    return outcome;
}

} // namespace quillotte
