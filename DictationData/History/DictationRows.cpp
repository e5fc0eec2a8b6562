/*
 * Finds, lists and creates dictation rows through a model context that the caller owns. Reading
 * gives either the live row, for a caller that wants to change it, or detached records, for
 * listing and export. Writing goes through insert, which derives the day key, word count and speed
 * from the draft and leaves saving to the caller; record adds the save and the log line.
 */
#include "DictationData/History/DictationRows.h"

#include "DictationData/History/DictationRecordMapping.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include "Platform/Log/Logger.h"

namespace quillotte {

// There are three outcomes: an error when the fetch fails, a null pointer inside a successful
// result when nothing matches, and otherwise the row. Callers must check both the result and the
// pointer.
tl::expected<std::shared_ptr<Dictation>, AnyError> DictationRows::fetchDictation(ModelContext& context,
                                                                                 const Uuid& identifier) {
    FetchDescriptor<Dictation> descriptor;
    descriptor.predicate = Dictation::identifier == identifier;
    descriptor.fetchLimit = 1;
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    if (rows->empty()) return std::shared_ptr<Dictation>();
    return rows->front();
}

tl::expected<std::vector<DictationRecord>, AnyError> DictationRows::newest(ModelContext& context, std::int64_t limit,
                                                                           std::int64_t offset) {
    std::vector<DictationRecord> records;
    // A limit of zero or less asks for nothing and answers an empty list without a fetch.
    if (limit <= 0) return records;
    FetchDescriptor<Dictation> descriptor;
    // The order of the sort keys matters: time must be added first, and the identifier below only
    // settles ties.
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

// The log line is written only after the save succeeded, so it does not report a dictation whose
// save failed.
tl::expected<Uuid, AnyError> DictationRows::record(ModelContext& context, const DictationDraft& draft) {
    auto row = insert(context, draft);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    logWritten(*row);
    return row->get(Dictation::identifier);
}

// Logs figures and the engine, none of the dictated text. The speed is cut to a whole number, so
// 149.8 appears as 149.
void DictationRows::logWritten(const Dictation& row) {
    platform::Logger("History").info(
        "wrote dictation words=%{public}ld wpm=%{public}ld engine=%{public}s fallback=%{bool,public}d",
        row.get(Dictation::insertedWordCount), static_cast<std::int64_t>(row.get(Dictation::wordsPerMinute)),
        row.get(Dictation::speechEngineIdentifier), row.get(Dictation::wasRawFallback));
}

// The final text and its date are not set here; they are written later, when FinalTextEditor
// applies an edit.
std::shared_ptr<Dictation> DictationRows::insert(ModelContext& context, const DictationDraft& draft) {
    const Calendar calendar = Calendar::gregorian(draft.timeZone);
    // The day is taken in the draft's own zone and stored as text, so it does not shift when the
    // history is later read in another zone.
    const std::string dayKey = DayKey::make(draft.createdAt, draft.timeZone, calendar).isoString();
    auto row = std::make_shared<Dictation>(draft.identifier, draft.createdAt, dayKey, draft.timeZone.identifier());
    row->set(Dictation::rawTranscript, draft.rawTranscript);
    row->set(Dictation::cleanedText, draft.cleanedText);
    row->set(Dictation::insertedText, draft.insertedText);
    row->set(Dictation::targetBundleIdentifier, draft.targetBundleIdentifier);
    row->set(Dictation::appCategory, draft.appCategory);
    row->set(Dictation::holdDurationMilliseconds, wholeMilliseconds(draft.holdDuration));
    // A missing speech duration is stored as 0, so the row alone cannot tell it from a measured
    // zero. The speed below therefore looks at the draft, not at this field.
    row->set(Dictation::speechDurationMilliseconds,
             draft.speechDuration ? wholeMilliseconds(*draft.speechDuration) : std::int64_t{0});
    row->set(Dictation::transcriptionMilliseconds, wholeMilliseconds(draft.transcriptionDuration));
    row->set(Dictation::cleanupMilliseconds, wholeMilliseconds(draft.cleanupDuration));
    row->set(Dictation::insertionMilliseconds, wholeMilliseconds(draft.insertionDuration));
    row->set(Dictation::speechEngineIdentifier, draft.speechEngineIdentifier);
    row->set(Dictation::speechModelBuild, draft.speechModelBuild);
    row->set(Dictation::cleanupEngineIdentifier, draft.cleanupEngineIdentifier);
    row->set(Dictation::cleanupModelBuild, draft.cleanupModelBuild);
    row->set(Dictation::insertionStrategy, draft.insertionStrategy);
    row->set(Dictation::wasRawFallback, draft.wasRawFallback);
    row->set(Dictation::rejectionReason, draft.rejectionReason);
    row->set(Dictation::wordsCorrectedCount, draft.wordsCorrectedCount);
    row->set(Dictation::dictionaryFixCount, draft.dictionaryFixCount);
    row->set(Dictation::sourceDeviceName, draft.sourceDeviceName);

    const auto words = static_cast<std::int64_t>(WordTokenizer::tokenize(draft.insertedText).words.size());
    row->set(Dictation::insertedWordCount, words);
    // The measured speech, even when it is zero; the hold only without one.
    const Duration spoken = draft.speechDuration ? *draft.speechDuration : draft.holdDuration;
    // 30 words in 12 seconds give 30 / (12 / 60) = 150 words per minute. A duration of zero gives
    // 0 rather than a division by zero.
    const double seconds = static_cast<double>(wholeNanoseconds(spoken)) / 1e9;
    const double wordsPerMinute = seconds > 0 ? static_cast<double>(words) / (seconds / 60) : 0;
    row->set(Dictation::wordsPerMinute, wordsPerMinute);

    context.insert(row);
    return row;
}

} // namespace quillotte
