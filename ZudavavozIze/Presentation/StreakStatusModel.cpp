#include "ZudavavozIze/Presentation/StreakStatusModel.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Insights/Facts/InsightsMoments.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>
#include <chrono>
#include <span>

namespace quillotte {

namespace {

Date dateOf(WallClock::TimePoint now) {
    return Date::fromUnixSeconds(std::chrono::duration<double>(now.time_since_epoch()).count());
}

} // namespace

std::shared_ptr<StreakStatusModel> StreakStatusModel::make(const AppSettings& settings, Executor& main,
                                                           const WallClock& clock, StatsQuery query) {
    std::shared_ptr<StreakStatusModel> model(new StreakStatusModel(settings, main, clock, std::move(query)));
    model->startRefresh(false);
    return model;
}

void StreakStatusModel::historyDidChange() { startRefresh(true); }

void StreakStatusModel::startRefresh(bool afterChange) {
    spawnDetached(main_, [](std::shared_ptr<StreakStatusModel> self, bool change) -> Task<void> {
        co_await self->refresh(change);
    }(shared_from_this(), afterChange));
}

namespace {

// `now` is `before` with one newer row after its last: all of `before`, or
// all but its oldest row when both reads were at the limit.
bool endsWithOneNewRow(const std::vector<SessionSummary>& before, const std::vector<SessionSummary>& now) {
    if (now.empty()) return false;
    const std::size_t kept = now.size() - 1;
    const bool atLimit = before.size() == now.size() && now.size() == std::size_t(StreakStatusModel::rowLimit);
    if (before.size() != kept && !atLimit) return false;
    return std::equal(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(kept),
                      before.end() - static_cast<std::ptrdiff_t>(kept));
}

} // namespace

Task<void> StreakStatusModel::refresh(bool afterChange) {
    const DailyGoal goal = settings_.dailyGoal.get();
    if (!query_) co_return;
    auto self = shared_from_this();
    tl::expected<std::vector<SessionSummary>, std::string> rows = co_await query_(rowLimit);
    if (!rows) {
        // Facts from no rows would make a running streak vanish from the menu
        // until the next dictation; the last good facts stay.
        log_.error("could not read the history for the streak: %{public}s", rows.error());
        co_return;
    }
    const TimeZone zone = TimeZone::current();
    const Calendar calendar = Calendar::gregorian(zone);
    // A moment celebrates a dictation that has just landed. A fix, an erase
    // or an import changes the history too, and brings none.
    if (afterChange && !rows->empty() && (!lastRows_ || endsWithOneNewRow(*lastRows_, *rows))) {
        const std::span<const SessionSummary> all(*rows);
        moment.set(InsightsMoments::moment(all.back(), all.first(all.size() - 1), goal, calendar));
    }
    lastRows_ = *rows;
    const DayKey today = DayKey::make(dateOf(clock_.now()), zone, calendar);
    facts.set(InsightsFacts::make(*rows, {}, goal, today, calendar));
}

std::optional<std::string> StreakStatusModel::menuLine() const {
    if (!settings_.streakRemindersEnabled.get()) return std::nullopt;
    const auto& current = facts.get();
    if (!current) return std::nullopt;
    const TimeZone zone = TimeZone::current();
    const bool evening = current->streak.isAtRisk(dateOf(clock_.now()), zone, Calendar::gregorian(zone), 18);
    return InsightsWording::streakMenuLine(current->streak, moment.get(), evening, {});
}

} // namespace quillotte
