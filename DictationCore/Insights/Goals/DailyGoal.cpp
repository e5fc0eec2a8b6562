#include "DictationCore/Insights/Goals/DailyGoal.h"

#include <algorithm>
#include <cmath>

namespace quillotte {

DailyGoal DailyGoal::make(Kind kind, std::int64_t target) {
    const std::int64_t raised = std::max<std::int64_t>(target, 1);
    return kind == Kind::words ? words(raised) : dictations(raised);
}

std::int64_t DailyGoal::rawTarget() const {
    return std::visit([](const auto& c) { return c.target; }, value);
}

std::int64_t DailyGoal::target() const { return std::max<std::int64_t>(rawTarget(), 1); }

double DailyGoal::fraction(const DayTotals& totals) const {
    const double f = static_cast<double>(progress(totals)) / static_cast<double>(target());
    if (std::isnan(f) || f < 0) return 0;
    return std::min(f, 1.0);
}

std::int64_t DailyGoal::remaining(const DayTotals& totals) const {
    return std::max<std::int64_t>(target() - progress(totals), 0);
}

} // namespace quillotte
