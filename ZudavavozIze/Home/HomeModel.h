#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Insights/Facts/InsightsFacts.h"
#include "DictationCore/Insights/Goals/DailyGoal.h"
#include "DictationData/Records/DictationRecord.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/History/HistoryBackend.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillotte {

// Today's numbers for the home page and the tray's panel, which share the
// one model: the newest dictation, today's five newest, today's words,
// dictations and typical speed, and the insights facts against the daily
// goal. It reads the history only when asked to load, and a load never
// clears a field: a value stays until a later successful read replaces it.
// Main executor only; the reads run on the store's thread.
class HomeModel {
public:
    static constexpr std::int64_t recordLimit = 60;
    static constexpr std::int64_t summaryLimit = 5000;
    static constexpr std::size_t todayLimit = 5;

    // No history: the model never loads. `zone` is asked for the current
    // time zone at each load.
    HomeModel(std::shared_ptr<HistoryBackend> backend, DailyGoal goal,
              std::function<TimeZone()> zone = &TimeZone::current);

    // Reads the newest dictations, today's counts and the summaries and
    // applies them, each read on its own: a failed read keeps its fields and
    // is logged. The task holds the model weakly.
    static Task<void> load(std::weak_ptr<HomeModel> model, Date now);

    const std::shared_ptr<HistoryBackend>& backend() const { return backend_; }
    const DailyGoal& goal() const { return goal_; }
    // A changed daily goal: the facts of the last read are measured against
    // it at once (a later load keeps it). A goal fixed at start would have
    // the ring say "met" against a goal the user has since changed.
    void setGoal(DailyGoal goal);

    Observable<std::optional<DictationRecord>> latestRecord;
    Observable<std::vector<DictationRecord>> todayRecords;
    Observable<std::int64_t> todayWordCount{0};
    Observable<std::int64_t> todayDictationCount{0};
    Observable<std::optional<double>> todayWordsPerMinute;
    Observable<bool> hasLoaded{false};
    Observable<std::optional<InsightsFacts>> facts;

    // The day a stored record belongs to: its day key text, else the day of
    // its creation in `zone`.
    static DayKey dayOf(const DictationRecord& record, const TimeZone& zone);
    // The median of the speeds above zero; none without one.
    static std::optional<double> medianSpeed(std::vector<double> speeds);

private:
    void applyRecords(const std::vector<DictationRecord>& records, const DayKey& today, const TimeZone& zone);
    // Today's totals from the store's count of the whole day, so that a busy
    // day is counted whole and agrees with the goal ring.
    void applyTodayTotals(const DayDictationStats& day);

    // What the facts were last made from, for a change of the goal.
    struct FactsInputs {
        std::vector<SessionSummary> summaries;
        DayKey today;
        TimeZone zone;
    };
    void applyFacts();

    std::shared_ptr<HistoryBackend> backend_;
    DailyGoal goal_;
    std::optional<FactsInputs> factsInputs_;
    std::function<TimeZone()> zone_;
    platform::Logger log_{"Home"};
};

} // namespace quillotte
