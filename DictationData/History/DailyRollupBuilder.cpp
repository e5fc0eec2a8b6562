/*
 * Rebuilds the totals of each day from the dictations and reads them back in day order. rebuild
 * starts from sums grouped by stored day key, adds the dictations without a key to the day they
 * fall on, then replaces the roll-up rows and saves once. The sums come from the store or, while
 * the context has unsaved changes, from sumsOfRows, so both sources have to count alike. A step
 * that fails ends the call with its error.
 */
#include "DictationData/History/DailyRollupBuilder.h"

#include "DictationData/History/HistorySql.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Models/Dictation.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Insights/Days/DayKey.h"

#include <map>
#include <memory>

namespace quillotte {

namespace {

// A field added to the record has to be copied here too, or it keeps its default in what records
// answers.
DailyRollupRecord rollupRecord(const DailyRollup& row) {
    DailyRollupRecord r;
    r.dayKey = row.get(DailyRollup::dayKey);
    r.timeZoneIdentifier = row.get(DailyRollup::timeZoneIdentifier);
    r.deviceName = row.get(DailyRollup::deviceName);
    r.dictationCount = row.get(DailyRollup::dictationCount);
    r.insertedWordCount = row.get(DailyRollup::insertedWordCount);
    r.speechDurationMilliseconds = row.get(DailyRollup::speechDurationMilliseconds);
    r.rawFallbackCount = row.get(DailyRollup::rawFallbackCount);
    r.correctedCount = row.get(DailyRollup::correctedCount);
    r.wordsCorrectedCount = row.get(DailyRollup::wordsCorrectedCount);
    r.dictionaryFixCount = row.get(DailyRollup::dictionaryFixCount);
    r.computedAt = row.get(DailyRollup::computedAt);
    return r;
}

// The day sums of every dictation the context holds, its unsaved ones included.
tl::expected<HistorySql::Sums, ModelError> sumsOfRows(ModelContext& context) {
    auto rows = context.fetch<Dictation>();
    if (!rows) return tl::unexpected(rows.error());
    HistorySql::Sums sums;
    // Holds the day's index in sums.days rather than a pointer, since a push_back may move the
    // elements.
    std::map<std::string, std::size_t> dayAt;
    for (const auto& row : *rows) {
        const std::string key = row->get(Dictation::dayKey);
        // The time of the final text decides, not the text itself, so a correction that left an
        // empty text counts.
        const bool corrected = row->get(Dictation::finalTextUpdatedAt).has_value();
        // Without a key the day depends on a time zone, which this function is not given. The row
        // is passed on by itself and rebuild finds its day.
        if (key.empty()) {
            HistorySql::UndatedRow u;
            u.createdAt = row->get(Dictation::createdAt);
            u.timeZoneIdentifier = row->get(Dictation::timeZoneIdentifier);
            u.insertedWordCount = row->get(Dictation::insertedWordCount);
            u.speechDurationMilliseconds = row->get(Dictation::speechDurationMilliseconds);
            u.wasRawFallback = row->get(Dictation::wasRawFallback);
            u.wasCorrected = corrected;
            u.wordsCorrectedCount = row->get(Dictation::wordsCorrectedCount);
            u.dictionaryFixCount = row->get(Dictation::dictionaryFixCount);
            sums.undated.push_back(std::move(u));
            continue;
        }
        // The size before the push_back is the index the new day will get. For a known key
        // try_emplace changes nothing and gives the stored index back: the keys A, B, A lead to 0,
        // 1, 0.
        auto [at, added] = dayAt.try_emplace(key, sums.days.size());
        if (added) {
            HistorySql::DaySums day;
            day.dayKey = key;
            // The first row met for a day sets its time zone; later rows with the same key add to
            // the sums only.
            day.timeZoneIdentifier = row->get(Dictation::timeZoneIdentifier);
            sums.days.push_back(std::move(day));
        }
        // Taken after the push_back above, which could leave an earlier reference dangling.
        HistorySql::DaySums& day = sums.days[at->second];
        day.dictationCount += 1;
        day.insertedWordCount += row->get(Dictation::insertedWordCount);
        day.speechDurationMilliseconds += row->get(Dictation::speechDurationMilliseconds);
        day.rawFallbackCount += row->get(Dictation::wasRawFallback) ? 1 : 0;
        day.correctedCount += corrected ? 1 : 0;
        day.wordsCorrectedCount += row->get(Dictation::wordsCorrectedCount);
        day.dictionaryFixCount += row->get(Dictation::dictionaryFixCount);
    }
    return sums;
}

} // namespace

tl::expected<std::int64_t, AnyError> DailyRollupBuilder::rebuild(ModelContext& context, HistorySql& sql,
                                                                 const TimeZone& zone, const std::string& deviceName,
                                                                 Date date) {
    // The sums come from the store in one pass instead of reading every row
    // in; the store's second connection reads only what is committed, so
    // with changes kept from a failed save the rows are read through the
    // context, which holds them.
    tl::expected<HistorySql::Sums, ModelError> sums = context.hasChanges() ? sumsOfRows(context) : sql.daySums();
    // Returning before removeAll leaves the present roll-ups alone when the sums cannot be read.
    if (!sums) return tl::unexpected(AnyError(sums.error()));

    std::map<std::string, HistorySql::DaySums> days;
    // The map's pair copies the key before it moves the day, so dayKey is still whole when read.
    // emplace keeps the first entry of a key and ignores a second, so the sums must list each day
    // once.
    for (auto& day : sums->days) days.emplace(day.dayKey, std::move(day));
    const Calendar calendar = Calendar::gregorian(zone);
    for (const HistorySql::UndatedRow& row : sums->undated) {
        // The day is that of createdAt in the zone passed in. The row's own time zone is only
        // stored, and only if the row opens a new day.
        const std::string key = DayKey::make(row.createdAt, zone, calendar).isoString();
        // An undated row may join a day that already has sums: 3 dictations with the key and 1
        // without make a count of 4.
        auto [it, added] = days.try_emplace(key);
        HistorySql::DaySums& day = it->second;
        if (added) {
            day.dayKey = key;
            day.timeZoneIdentifier = row.timeZoneIdentifier;
        }
        day.dictationCount += 1;
        day.insertedWordCount += row.insertedWordCount;
        day.speechDurationMilliseconds += row.speechDurationMilliseconds;
        day.rawFallbackCount += row.wasRawFallback ? 1 : 0;
        day.correctedCount += row.wasCorrected ? 1 : 0;
        day.wordsCorrectedCount += row.wordsCorrectedCount;
        day.dictionaryFixCount += row.dictionaryFixCount;
    }

    // Every row goes, those of days whose dictations are gone included: the
    // roll-ups are made again from the dictations the history holds now.
    if (auto removed = context.removeAll<DailyRollup>(); !removed) return tl::unexpected(AnyError(removed.error()));
    for (const auto& [key, day] : days) {
        auto row = std::make_shared<DailyRollup>(key, day.timeZoneIdentifier);
        row->set(DailyRollup::deviceName, deviceName);
        // The caller's date goes on each row, so all the rows of one rebuild share the same time.
        row->set(DailyRollup::computedAt, date);
        context.insert(row);
        row->set(DailyRollup::dictationCount, day.dictationCount);
        row->set(DailyRollup::insertedWordCount, day.insertedWordCount);
        row->set(DailyRollup::speechDurationMilliseconds, day.speechDurationMilliseconds);
        row->set(DailyRollup::rawFallbackCount, day.rawFallbackCount);
        row->set(DailyRollup::correctedCount, day.correctedCount);
        row->set(DailyRollup::wordsCorrectedCount, day.wordsCorrectedCount);
        row->set(DailyRollup::dictionaryFixCount, day.dictionaryFixCount);
    }
    // One save covers the removals and the new rows together. Nothing here rolls the context back
    // if it fails; a later rebuild that finds changes pending reads the dictations through the
    // context.
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    // One row was made per entry of days, so this is 0 for a history without dictations.
    return static_cast<std::int64_t>(days.size());
}

tl::expected<std::vector<DailyRollupRecord>, AnyError> DailyRollupBuilder::records(ModelContext& context) {
    FetchDescriptor<DailyRollup> descriptor;
    // An ISO day key starts with the year, then month and day, so sorting it as text sorts by
    // date.
    descriptor.sortBy.emplace_back(DailyRollup::dayKey);
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    std::vector<DailyRollupRecord> records;
    records.reserve(rows->size());
    for (const auto& row : *rows) records.push_back(rollupRecord(*row));
    return records;
}

} // namespace quillotte
