/*
 * Copies dictations between stored rows and plain records in both directions, and turns a record
 * into the summary that statistics work on. A record can be read from a live row or straight from
 * a list of stored values, and both ways fill the same fields. SummaryMaker works on records
 * alone, so it needs no model context. It keeps state between calls, a cache of calendars by zone
 * identifier, so one maker should serve a whole run of records.
 */
#include "DictationData/History/DictationRecordMapping.h"

#include "DictationData/Models/Dictation.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Personalization/CorrectionClassifier.h"

namespace quillotte::DictationRecordMapping {

// The field list here, the one in row and the one in the stored-values overload must stay in step.
// A field left out of one still compiles, but its value is silently lost on that path.
DictationRecord record(const Dictation& row) {
    DictationRecord r;
    r.identifier = row.get(Dictation::identifier);
    r.createdAt = row.get(Dictation::createdAt);
    r.dayKey = row.get(Dictation::dayKey);
    r.timeZoneIdentifier = row.get(Dictation::timeZoneIdentifier);
    r.rawTranscript = row.get(Dictation::rawTranscript);
    r.cleanedText = row.get(Dictation::cleanedText);
    r.insertedText = row.get(Dictation::insertedText);
    r.finalText = row.get(Dictation::finalText);
    r.finalTextUpdatedAt = row.get(Dictation::finalTextUpdatedAt);
    r.targetBundleIdentifier = row.get(Dictation::targetBundleIdentifier);
    r.appCategory = row.get(Dictation::appCategory);
    r.insertedWordCount = row.get(Dictation::insertedWordCount);
    r.wordsPerMinute = row.get(Dictation::wordsPerMinute);
    r.holdDurationMilliseconds = row.get(Dictation::holdDurationMilliseconds);
    r.speechDurationMilliseconds = row.get(Dictation::speechDurationMilliseconds);
    r.transcriptionMilliseconds = row.get(Dictation::transcriptionMilliseconds);
    r.cleanupMilliseconds = row.get(Dictation::cleanupMilliseconds);
    r.insertionMilliseconds = row.get(Dictation::insertionMilliseconds);
    r.speechEngineIdentifier = row.get(Dictation::speechEngineIdentifier);
    r.speechModelBuild = row.get(Dictation::speechModelBuild);
    r.cleanupEngineIdentifier = row.get(Dictation::cleanupEngineIdentifier);
    r.cleanupModelBuild = row.get(Dictation::cleanupModelBuild);
    r.insertionStrategy = row.get(Dictation::insertionStrategy);
    r.wasRawFallback = row.get(Dictation::wasRawFallback);
    r.rejectionReason = row.get(Dictation::rejectionReason);
    r.wordsCorrectedCount = row.get(Dictation::wordsCorrectedCount);
    r.dictionaryFixCount = row.get(Dictation::dictionaryFixCount);
    r.sourceDeviceName = row.get(Dictation::sourceDeviceName);
    r.schemaVersion = row.get(Dictation::schemaVersion);
    return r;
}

// The result belongs to no model context yet; the caller has to insert and save it. Word count and
// speed come from the record, unlike DictationRows::insert, which works them out from the text and
// the durations.
std::shared_ptr<Dictation> row(const DictationRecord& r) {
    // These four fields go in through the constructor; the others are set one by one below.
    auto row = std::make_shared<Dictation>(r.identifier, r.createdAt, r.dayKey, r.timeZoneIdentifier);
    row->set(Dictation::rawTranscript, r.rawTranscript);
    row->set(Dictation::cleanedText, r.cleanedText);
    row->set(Dictation::insertedText, r.insertedText);
    row->set(Dictation::finalText, r.finalText);
    row->set(Dictation::finalTextUpdatedAt, r.finalTextUpdatedAt);
    row->set(Dictation::targetBundleIdentifier, r.targetBundleIdentifier);
    row->set(Dictation::appCategory, r.appCategory);
    row->set(Dictation::insertedWordCount, r.insertedWordCount);
    row->set(Dictation::wordsPerMinute, r.wordsPerMinute);
    row->set(Dictation::holdDurationMilliseconds, r.holdDurationMilliseconds);
    row->set(Dictation::speechDurationMilliseconds, r.speechDurationMilliseconds);
    row->set(Dictation::transcriptionMilliseconds, r.transcriptionMilliseconds);
    row->set(Dictation::cleanupMilliseconds, r.cleanupMilliseconds);
    row->set(Dictation::insertionMilliseconds, r.insertionMilliseconds);
    row->set(Dictation::speechEngineIdentifier, r.speechEngineIdentifier);
    row->set(Dictation::speechModelBuild, r.speechModelBuild);
    row->set(Dictation::cleanupEngineIdentifier, r.cleanupEngineIdentifier);
    row->set(Dictation::cleanupModelBuild, r.cleanupModelBuild);
    row->set(Dictation::insertionStrategy, r.insertionStrategy);
    row->set(Dictation::wasRawFallback, r.wasRawFallback);
    row->set(Dictation::rejectionReason, r.rejectionReason);
    row->set(Dictation::wordsCorrectedCount, r.wordsCorrectedCount);
    row->set(Dictation::dictionaryFixCount, r.dictionaryFixCount);
    row->set(Dictation::sourceDeviceName, r.sourceDeviceName);
    // Set from the record too, so a row keeps the version it was exported with.
    row->set(Dictation::schemaVersion, r.schemaVersion);
    return row;
}

DictationRecord record(const std::vector<FieldValue>& values) {
    // Each field carries its own index and type, so the order of the assignments below does not
    // matter, but values must be laid out by those indexes. A list too short for an index makes
    // at() throw std::out_of_range rather than read past the end.
    const auto get = [&]<class T>(Field<Dictation, T> field) { return FieldTraits<T>::from(values.at(field.index)); };
    DictationRecord r;
    r.identifier = get(Dictation::identifier);
    r.createdAt = get(Dictation::createdAt);
    r.dayKey = get(Dictation::dayKey);
    r.timeZoneIdentifier = get(Dictation::timeZoneIdentifier);
    r.rawTranscript = get(Dictation::rawTranscript);
    r.cleanedText = get(Dictation::cleanedText);
    r.insertedText = get(Dictation::insertedText);
    r.finalText = get(Dictation::finalText);
    r.finalTextUpdatedAt = get(Dictation::finalTextUpdatedAt);
    r.targetBundleIdentifier = get(Dictation::targetBundleIdentifier);
    r.appCategory = get(Dictation::appCategory);
    r.insertedWordCount = get(Dictation::insertedWordCount);
    r.wordsPerMinute = get(Dictation::wordsPerMinute);
    r.holdDurationMilliseconds = get(Dictation::holdDurationMilliseconds);
    r.speechDurationMilliseconds = get(Dictation::speechDurationMilliseconds);
    r.transcriptionMilliseconds = get(Dictation::transcriptionMilliseconds);
    r.cleanupMilliseconds = get(Dictation::cleanupMilliseconds);
    r.insertionMilliseconds = get(Dictation::insertionMilliseconds);
    r.speechEngineIdentifier = get(Dictation::speechEngineIdentifier);
    r.speechModelBuild = get(Dictation::speechModelBuild);
    r.cleanupEngineIdentifier = get(Dictation::cleanupEngineIdentifier);
    r.cleanupModelBuild = get(Dictation::cleanupModelBuild);
    r.insertionStrategy = get(Dictation::insertionStrategy);
    r.wasRawFallback = get(Dictation::wasRawFallback);
    r.rejectionReason = get(Dictation::rejectionReason);
    r.wordsCorrectedCount = get(Dictation::wordsCorrectedCount);
    r.dictionaryFixCount = get(Dictation::dictionaryFixCount);
    r.sourceDeviceName = get(Dictation::sourceDeviceName);
    r.schemaVersion = get(Dictation::schemaVersion);
    return r;
}

// The calendar is built from the member, not the parameter, which has been moved from by then.
// This relies on currentZone_ being declared before current_ in the class, since members are
// initialised in that order.
SummaryMaker::SummaryMaker(TimeZone currentZone)
    : currentZone_(std::move(currentZone)), current_(Calendar::gregorian(currentZone_)) {}

// Looks the zone up in the cache and builds its calendar on the first meeting. The returned
// reference stays valid when later zones are added, because an unordered_map does not move its
// elements. The call may change the map, so two threads must not share one maker.
const Calendar& SummaryMaker::calendarFor(const std::string& zoneIdentifier) {
    auto found = byZone_.find(zoneIdentifier);
    if (found == byZone_.end()) {
        const auto zone = TimeZone::named(zoneIdentifier);
        // An identifier that names no zone is cached as well, with a copy of the current zone's
        // calendar, so the failed lookup is not repeated for each record.
        found = byZone_.emplace(zoneIdentifier, zone ? Calendar::gregorian(*zone) : current_).first;
    }
    return found->second;
}

// Starts from a default summary and fills in what the record can support; a value that cannot be
// found keeps its default.
SessionSummary SummaryMaker::operator()(const DictationRecord& r) {
    SessionSummary s;
    // The stored key wins because it is the day where the dictation was made. One made at 23:30 in
    // UTC-5 stays on that day, although it is already 04:30 of the next day in UTC. Only a key
    // that does not parse falls back to createdAt.
    if (auto parsed = DayKey::parse(r.dayKey)) s.dayKey = *parsed;
    else s.dayKey = DayKey::make(r.createdAt, currentZone_, current_);
    // The hour is local to the dictation: 12:00 UTC stored with a zone two hours ahead gives 14.
    if (auto fields = calendarFor(r.timeZoneIdentifier).fields(r.createdAt)) s.hourOfDay = fields->hour;
    s.bundleIdentifier = r.targetBundleIdentifier;
    s.insertedWordCount = r.insertedWordCount;
    // A speed of zero means none was measured, so it is left unset instead of being passed on as a
    // real value.
    if (r.wordsPerMinute > 0) s.wordsPerMinute = r.wordsPerMinute;
    s.wordsCorrected = r.wordsCorrectedCount;
    s.dictionaryFixes = r.dictionaryFixCount;
    s.wasCorrected = r.wasCorrected();
    // The texts are compared only for corrected dictations, which spares the others the word
    // analysis.
    if (s.wasCorrected) {
        const CorrectionAnalysis analysis = CorrectionClassifier::analyze(r.insertedText, r.finalText, 3);
        // Each kind of difference weighs the same: one substitution, no deletions and two
        // insertions make 3 errors, to be set against the reference word count below.
        s.correctionErrors = analysis.counts.substitutions + analysis.counts.deletions + analysis.counts.insertions;
        s.correctionReferenceWords = analysis.referenceWordCount;
    }
    return s;
}

} // namespace quillotte::DictationRecordMapping
