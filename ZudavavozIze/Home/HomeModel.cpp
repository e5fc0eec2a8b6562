/*
 * Fills the observable fields from three reads in turn: the newest records, the whole day's
 * counts, then the summaries behind the facts. The records give provisional totals that the day's
 * counts replace. The inputs of the facts are kept, so a new goal can be applied without another
 * read. Between reads load() holds only a weak reference and stops quietly once the model is gone.
 */
#include "ZudavavozIze/Home/HomeModel.h"

#include "DictationCore/Calendar/Calendar.h"

#include <algorithm>

namespace quillotte {

HomeModel::HomeModel(std::shared_ptr<HistoryBackend> backend, DailyGoal goal, std::function<TimeZone()> zone)
    : backend_(std::move(backend)), goal_(std::move(goal)), zone_(std::move(zone)) {}

DayKey HomeModel::dayOf(const DictationRecord& record, const TimeZone& zone) {
    // The stored key wins, so a dictation keeps its day even if the user has since changed time
    // zone.
    if (const std::optional<DayKey> stored = DayKey::parse(record.dayKey)) return *stored;
    return DayKey::make(record.createdAt, zone, Calendar::gregorian(zone));
}

std::optional<double> HomeModel::medianSpeed(std::vector<double> speeds) {
    // Written as !(v > 0) so that NaN goes too; it would break the ordering std::sort relies on.
    std::erase_if(speeds, [](double v) { return !(v > 0); });
    if (speeds.empty()) return std::nullopt;
    std::sort(speeds.begin(), speeds.end());
    const std::size_t n = speeds.size();
    if (n % 2 == 1) return speeds[n / 2];
    // Speeds 0, 150, 90, 120 and 100 leave 90, 100, 120 and 150, whose median is (100 + 120) * 0.5
    // = 110.
    return (speeds[n / 2 - 1] + speeds[n / 2]) * 0.5;
}

void HomeModel::applyRecords(const std::vector<DictationRecord>& records, const DayKey& today, const TimeZone& zone) {
    std::vector<DictationRecord> ofToday;
    for (const DictationRecord& r : records)
        if (dayOf(r, zone).isoString() == today.isoString()) ofToday.push_back(r);
    std::stable_sort(ofToday.begin(), ofToday.end(),
                     [](const DictationRecord& a, const DictationRecord& b) { return a.createdAt > b.createdAt; });

    std::optional<DictationRecord> latest;
    for (const DictationRecord& r : records)
        if (!latest || r.createdAt > latest->createdAt) latest = r;
    latestRecord.set(std::move(latest));

    std::int64_t words = 0;
    std::vector<double> speeds;
    for (const DictationRecord& r : ofToday) {
        words += r.insertedWordCount;
        speeds.push_back(r.wordsPerMinute);
    }
    // Counted before the list is cut: seven dictations today give a count of 7 beside five listed
    // records.
    const auto count = static_cast<std::int64_t>(ofToday.size());
    if (ofToday.size() > todayLimit) ofToday.resize(todayLimit);
    todayRecords.set(std::move(ofToday));
    todayWordCount.set(words);
    todayDictationCount.set(count);
    todayWordsPerMinute.set(medianSpeed(std::move(speeds)));
    hasLoaded.set(true);
}

void HomeModel::applyTodayTotals(const DayDictationStats& day) {
    todayWordCount.set(day.insertedWordCount);
    todayDictationCount.set(day.dictationCount);
    todayWordsPerMinute.set(medianSpeed(day.wordsPerMinute));
}

Task<void> HomeModel::load(std::weak_ptr<HomeModel> weak, Date now) {
    std::shared_ptr<HomeModel> self = weak.lock();
    if (!self || !self->backend_) co_return;
    std::shared_ptr<HistoryBackend> backend = self->backend_;
    const TimeZone zone = self->zone_();
    // Fixed once, so a load that runs past midnight measures its reads against the same day.
    const DayKey today = DayKey::make(now, zone, Calendar::gregorian(zone));
    // Letting go before each wait allows the model to be destroyed during a read; the separate
    // `backend` pointer keeps the history alive meanwhile.
    self.reset();

    tl::expected<std::vector<DictationRecord>, AnyError> records = co_await backend->recentRecords(recordLimit);
    self = weak.lock();
    if (!self) co_return;
    const bool recordsRead = records.has_value();
    if (recordsRead)
        self->applyRecords(*records, today, zone);
    else
        self->log_.error("home read failed: %{public}s", records.error().description().c_str());
    self.reset();

    // The newest dictations alone would cut a busy day's totals short;
    // once they were read, today's totals come from the count of the whole day.
    if (recordsRead) {
        // If this read fails, the totals counted from the newest records stay.
        tl::expected<DayDictationStats, AnyError> day = co_await backend->dayStatistics(today);
        self = weak.lock();
        if (!self) co_return;
        if (day)
            self->applyTodayTotals(*day);
        else
            self->log_.error("home read failed: %{public}s", day.error().description().c_str());
        self.reset();
    }

    tl::expected<std::vector<SessionSummary>, AnyError> summaries =
        co_await backend->recentDictationStats(summaryLimit);
    self = weak.lock();
    if (!self) co_return;
    if (!summaries) {
        self->log_.error("home streak read failed: %{public}s", summaries.error().description().c_str());
        co_return;
    }
    self->factsInputs_ = FactsInputs{std::move(*summaries), today, zone};
    self->applyFacts();
}

// Before the first summaries arrive only the goal is stored, and the next successful load uses it.
void HomeModel::setGoal(DailyGoal goal) {
    if (goal == goal_) return;
    goal_ = std::move(goal);
    applyFacts();
}

void HomeModel::applyFacts() {
    if (!factsInputs_) return;
    const FactsInputs& in = *factsInputs_;
    facts.set(InsightsFacts::make(in.summaries, {}, goal_, in.today, Calendar::gregorian(in.zone)));
}

} // namespace quillotte
