/*
 * Works out what to paint for one day of the week strip: the kind of ring, its stroke and dash,
 * how far its arc reaches and how its letter looks. The functions keep nothing between calls, so
 * the view can ask again at each paint and whenever it needs an arc's target.
 */
#include "DictationUI/Charts/WeekRingStripModel.h"

#include "DictationCore/Calendar/DateFormat.h"
#include "DictationUI/Motion/PillMotion.h"

#include <algorithm>

namespace quillotte {

WeekRingStripModel::Ring WeekRingStripModel::ring(const WeekStripDay& day, double ringSize, FutureStyle futureStyle,
                                                  bool hasDrawn, bool hasOnceKey, bool onceKeyPlayed,
                                                  bool reduceMotion) {
    Ring r;
    r.lineWidth = day.isToday ? 4 : 3;
    r.opacity = day.isFuture ? futureOpacity : 1;
    // Tested before the rest day, so a rest day still to come looks like a future day. Both cases
    // return early with `arcEnd` left at 0.
    if (day.isFuture) {
        if (futureStyle == FutureStyle::dashedRing) {
            r.kind = RingKind::dashedFuture;
            r.isDashed = true;
            r.dash = {2, 3};
        } else {
            r.kind = RingKind::faintDot;
            // A 20 point ring would give 3.2 and gets 4; a 40 point ring gives 6.4.
            r.dotDiameter = std::max(ringSize * 0.16, 4.0);
        }
        return r;
    }
    if (day.isRestDay) {
        r.kind = RingKind::restDay;
        r.isDashed = true;
        r.dash = {4, 3};
        return r;
    }
    r.kind = RingKind::progress;
    const bool shows = hasDrawn || !hasOnceKey || reduceMotion || onceKeyPlayed;
    r.arcEnd = shows ? day.fraction : 0;
    // Does not wait for `shows`: a met goal has its check mark while the arc still stands at 0.
    r.showsCheckmark = day.isGoalMet;
    r.checkmarkSize = ringSize * 0.38;
    return r;
}

std::string WeekRingStripModel::weekdayLetter(const DayKey& day, const Calendar& calendar, std::string_view locale) {
    const auto date = day.date(calendar);
    if (!date) return {};
    return DateFormat::narrowWeekday(*date, calendar.timeZone(), locale);
}

WeekRingStripModel::Letter WeekRingStripModel::letter(const WeekStripDay& day, bool increaseContrast,
                                                      const Calendar& calendar, std::string_view locale) {
    Letter l;
    l.text = weekdayLetter(day.day, calendar, locale);
    l.bold = day.isToday;
    l.opacity = day.isToday || increaseContrast ? 1.0 : 0.75;
    return l;
}

double WeekRingStripModel::drawInDelay(int position) {
    return PillMotion::staggerDelay(position, PillMotion::staggerStep);
}

} // namespace quillotte
