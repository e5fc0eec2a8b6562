/*
 * Decides whether the invitation card may appear: vetoes run first, then one condition chosen by
 * how often the card was shown before. It only reads its arguments, so counting a showing and
 * storing its time is left to the caller.
 */
#include "DictationCore/Teach/TeachInvitation.h"

namespace quillotte {
namespace {

Date dateOf(TeachInvitationState::Date time) {
    return Date::fromUnixSeconds(std::chrono::duration<double>(time.time_since_epoch()).count());
}

bool sameDay(const Calendar& calendar, Date a, Date b) {
    const auto x = calendar.fields(a), y = calendar.fields(b);
    // A moment the calendar cannot break into fields matches no day.
    return x && y && x->year == y->year && x->month == y->month && x->day == y->day;
}

} // namespace

bool TeachInvitation::shouldShow(const TeachInvitationState& state, const TeachInvitationContext& context,
                                 TeachInvitationState::Date now, const Calendar& calendar) {
    if (context.hasAnyTake || state.wasTaken) return false;
    if (!context.hasFinishedOnboarding || state.timesShown >= maximumShowings) return false;
    const Date today = dateOf(now);
    if (state.lastShown && sameDay(calendar, dateOf(*state.lastShown), today)) return false;
    if (state.timesShown == 0) return true;
    // Either count is enough: 10 dictations without a single fix-this use qualify, and so do 3
    // uses after 4 dictations.
    if (state.timesShown == 1)
        return context.dictations >= dictationsForSecondShowing || context.fixThisUses >= fixThisUsesForSecondShowing;
    if (!state.lastShown) return false;
    const auto due = calendar.addingDays(daysBeforeThirdShowing, dateOf(*state.lastShown));
    if (!due) return false;
    return today >= *due;
}

} // namespace quillotte
