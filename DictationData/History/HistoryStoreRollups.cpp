/*
 * Condenses dictations into one stored row per day and reads those rows back as records and
 * totals. A rebuild merges the store's sums with rows that lack a day key, then updates or inserts
 * a rollup for each day. Rollups may outlive the dictations they were counted from, so they are
 * not a mere cache that can be dropped and computed again. A separate pass replaces free-form
 * device names with kind names in both dictations and rollups. The coroutines that touch the
 * context hop to the store's executor first.
 */
#include "DictationData/History/HistorySql.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Models/DeviceKind.h"
#include "DictationData/Models/Dictation.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Insights/Days/DayKey.h"

#include "Platform/Log/Logger.h"

#include <map>

namespace quillotte {

namespace {

// Copies a row field by field into a plain record. A new rollup column has to be added here as
// well, or the records and the totals built from them would keep its default value.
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

// Device names that the relabelling leaves as they are.
Predicate<Dictation> hasFreeFormDeviceName() {
    // The names listed here must also be listed in the rollup predicate below, or the two tables
    // would be relabelled by different rules.
    return !(Dictation::sourceDeviceName == "" || Dictation::sourceDeviceName == "Mac" ||
             Dictation::sourceDeviceName == "iPhone" || Dictation::sourceDeviceName == "iPad");
}
Predicate<DailyRollup> rollupHasFreeFormDeviceName() {
    return !(DailyRollup::deviceName == "" || DailyRollup::deviceName == "Mac" || DailyRollup::deviceName == "iPhone" ||
             DailyRollup::deviceName == "iPad");
}

} // namespace

// Recomputes the rollups from the dictations now in the store. Every read that can fail comes
// before the first change to the context, so an early return leaves no half-made edits behind. All
// changes then go out in one save.
HistoryStore::Result<std::int64_t> HistoryStore::rebuildDailyRollups(std::string deviceName, Date date) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto connection = sql();
    if (!connection) co_return tl::unexpected(connection.error());
    // The sums come from the store in one pass instead of reading every row in.
    auto sums = (*connection)->daySums();
    if (!sums) co_return tl::unexpected(AnyError(sums.error()));

    // Keyed by day so that the undated rows below can be added to the sums that the store has
    // already made for the same day.
    std::map<std::string, HistorySql::DaySums> days;
    for (auto& day : sums->days) days.emplace(day.dayKey, std::move(day));
    const TimeZone zone = currentTimeZone_();
    const Calendar calendar = Calendar::gregorian(zone);
    for (const HistorySql::UndatedRow& row : sums->undated) {
        // Rows without a day key are dated in the current time zone: a dictation made at 23:30 UTC
        // on 1 March goes to 2 March at UTC+1.
        const std::string key = DayKey::make(row.createdAt, zone, calendar).isoString();
        auto [it, added] = days.try_emplace(key);
        HistorySql::DaySums& day = it->second;
        // Only a day that was not there yet takes its key and zone from the undated row. A day
        // from the store keeps its own zone, and the row merely adds to its counts.
        if (added) {
            day.dayKey = key;
            day.timeZoneIdentifier = row.timeZoneIdentifier;
        }
        day.dictationCount += 1;
        day.insertedWordCount += row.insertedWordCount;
        day.speechDurationMilliseconds += row.speechDurationMilliseconds;
        // The two flags are turned into counts, at most one per dictation, whereas the corrected
        // words and dictionary fixes below add the row's own numbers.
        day.rawFallbackCount += row.wasRawFallback ? 1 : 0;
        day.correctedCount += row.wasCorrected ? 1 : 0;
        day.wordsCorrectedCount += row.wordsCorrectedCount;
        day.dictionaryFixCount += row.dictionaryFixCount;
    }

    auto existing = (*context)->fetch<DailyRollup>();
    if (!existing) co_return tl::unexpected(AnyError(existing.error()));
    std::map<std::string, std::shared_ptr<DailyRollup>> byDay;
    // Should several rollups share a day, the first one fetched stays in the map and the others
    // are removed with the save below.
    for (const auto& row : *existing) {
        auto [it, added] = byDay.try_emplace(row->get(DailyRollup::dayKey), row);
        if (!added) (*context)->remove(row); // one row a day
    }
    // Goes through the days that have dictations now. A stored rollup whose day has none left is
    // not visited, and so keeps its statistics.
    for (const auto& [key, day] : days) {
        std::shared_ptr<DailyRollup> row;
        if (auto found = byDay.find(key); found != byDay.end()) {
            // With 12 dictations stored and 9 summed, the row is left alone entirely, its device
            // name and computation date included. With 12 against 12, or 12 against 15, it is
            // rewritten, which is how a later correction reaches a day whose count did not change.
            row = found->second;
            // The day counted dictations that are gone now (deleted, or
            // purged by the retention): its statistics stay as they were.
            if (row->get(DailyRollup::dictationCount) > day.dictationCount) continue;
            row->set(DailyRollup::timeZoneIdentifier, day.timeZoneIdentifier);
        } else {
            // A new row gets its day and zone from the constructor; the remaining fields are
            // filled by the assignments shared with the update path.
            row = std::make_shared<DailyRollup>(key, day.timeZoneIdentifier);
            (*context)->insert(row);
        }
        row->set(DailyRollup::deviceName, deviceName);
        row->set(DailyRollup::computedAt, date);
        row->set(DailyRollup::dictationCount, day.dictationCount);
        row->set(DailyRollup::insertedWordCount, day.insertedWordCount);
        row->set(DailyRollup::speechDurationMilliseconds, day.speechDurationMilliseconds);
        row->set(DailyRollup::rawFallbackCount, day.rawFallbackCount);
        row->set(DailyRollup::correctedCount, day.correctedCount);
        row->set(DailyRollup::wordsCorrectedCount, day.wordsCorrectedCount);
        row->set(DailyRollup::dictionaryFixCount, day.dictionaryFixCount);
    }
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    // Counts the days that have dictations, including those whose rollup was left as it was, so
    // this is not the number of rows written.
    co_return static_cast<std::int64_t>(days.size());
}

HistoryStore::Result<std::int64_t> HistoryStore::dailyRollupCount() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto count = (*context)->fetchCount<DailyRollup>();
    if (!count) co_return tl::unexpected(AnyError(count.error()));
    co_return *count;
}

// Sorted by the key text, which for ISO dates is also the order of the calendar, earliest day
// first.
HistoryStore::Result<std::vector<DailyRollupRecord>> HistoryStore::dailyRollups() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    FetchDescriptor<DailyRollup> descriptor;
    descriptor.sortBy.emplace_back(DailyRollup::dayKey);
    auto rows = (*context)->fetch(descriptor);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    std::vector<DailyRollupRecord> records;
    records.reserve(rows->size());
    for (const auto& row : *rows) records.push_back(rollupRecord(*row));
    co_return records;
}

// Needs no hop of its own because dailyRollups does it. The totals come from the rollups, so
// dictations that were deleted still count wherever their day's statistics were kept.
HistoryStore::Result<HistoryTotals> HistoryStore::historyTotals() {
    auto rollups = co_await dailyRollups();
    if (!rollups) co_return tl::unexpected(rollups.error());
    co_return HistoryTotals::fromRollups(*rollups);
}

// Replaces names in dictations and rollups within one save, so that both tables change together or
// not at all. The result counts changed rows of both kinds. A second run finds nothing to do for
// names that have become one of the listed kinds.
HistoryStore::Result<std::int64_t> HistoryStore::relabelDeviceNames() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    std::int64_t changed = 0;
    // Only rows whose name is no kind name can change; the store picks them.
    FetchDescriptor<Dictation> dictations;
    dictations.predicate = hasFreeFormDeviceName();
    auto rows = (*context)->fetch(dictations);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    for (const auto& row : *rows) {
        const std::string name = row->get(Dictation::sourceDeviceName);
        const std::string kind = kindName(name);
        // The predicate only narrows the search; a name that kindName returns unchanged is neither
        // written nor counted.
        if (kind == name) continue;
        row->set(Dictation::sourceDeviceName, kind);
        ++changed;
    }
    FetchDescriptor<DailyRollup> rollups;
    rollups.predicate = rollupHasFreeFormDeviceName();
    auto days = (*context)->fetch(rollups);
    // The dictations above may already be edited in the context. The rollback drops those edits,
    // which a later save of the same context would otherwise write without the matching rollups.
    if (!days) {
        (*context)->rollback();
        co_return tl::unexpected(AnyError(days.error()));
    }
    for (const auto& row : *days) {
        const std::string name = row->get(DailyRollup::deviceName);
        const std::string kind = kindName(name);
        if (kind == name) continue;
        row->set(DailyRollup::deviceName, kind);
        ++changed;
    }
    // Skips the save when nothing changed; the notice below is logged even then, with a count of
    // zero.
    if (changed > 0)
        if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    platform::Logger("History").notice("device kind written over a name on %{public}ld history rows", changed);
    co_return changed;
}

} // namespace quillotte
