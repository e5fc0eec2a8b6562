/*
 * Drives the page flow by its moves and the invitation by its clock, with no user interface. A
 * level goes from the session to its moment, then its card, then back to the path. The invitation
 * is an immutable-style state: shown, dismissed and taken return a new one, and shouldShow weighs
 * it against use so far and calendar days.
 */
#include "DictationCore/Teach/TeachFlow.h"
#include "DictationCore/Teach/TeachInvitation.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(TeachFlow, WalksOneLevelAndGuardsItsMoves) {
    TeachFlow flow{TeachPage::front(), false, 1};
    // The second field is false, so opening leads to the intro first; finishing the intro sets it,
    // and the next open goes straight to the path.
    flow.open();
    EXPECT_EQ(flow.page, TeachPage::intro());
    flow.finishIntro();
    EXPECT_EQ(flow.page, TeachPage::path());
    flow.open(7);
    EXPECT_EQ(flow, (TeachFlow{TeachPage::path(), true, 7}));
    flow.startLevel(59);
    EXPECT_EQ(flow.page, TeachPage::session());
    flow.finishMoment(); // not on a moment: nothing
    flow.closeMap();
    flow.continueFromCard();
    EXPECT_EQ(flow, (TeachFlow{TeachPage::session(), true, 59}));
    flow.finishLevel(59);
    EXPECT_EQ(flow.page, TeachPage::levelMoment(59));
    flow.finishMoment();
    EXPECT_EQ(flow.page, TeachPage::levelCard(59));
    // Going back from the card of level 59 also moves the current level on to 60.
    flow.pathFromCard();
    EXPECT_EQ(flow, (TeachFlow{TeachPage::path(), true, 60}));

    // Level 60 is the last, so its moment ends in the splash and not in a card.
    flow.finishLevel(60);
    flow.finishMoment();
    EXPECT_EQ(flow.page, TeachPage::allDoneSplash());
    // The page is set by hand because the moves above do not lead to the card of level 60.
    // Continuing from it stays at 60, since there is no level 61.
    flow.page = TeachPage::levelCard(60);
    flow.continueFromCard();
    EXPECT_EQ(flow, (TeachFlow{TeachPage::session(), true, 60}));
    flow.showMap();
    flow.closeMap();
    EXPECT_EQ(flow.page, TeachPage::front());
    flow.closeSession(true);
    EXPECT_EQ(flow.page, TeachPage::path());
    EXPECT_NE(TeachPage::levelCard(3), TeachPage::levelMoment(3));
    EXPECT_EQ(caseName(TeachPage::allDoneSplash()), "allDoneSplash");
}

using Clock = std::chrono::system_clock;

Clock::time_point at(int day, int hour) {
    // Days of March 2026, in UTC.
    return Clock::from_time_t(1772323200 + (day - 1) * 86400 + hour * 3600);
}

TEST(TeachInvitation, ShowsAtMostThreeTimesOnDifferentDays) {
    const Calendar calendar = Calendar::gregorian(TimeZone::utc());
    // The first flag has to be true and the last false for an invitation to show; the two numbers
    // between them matter only for the second showing.
    const TeachInvitationContext fresh{true, 0, 0, false};
    const auto show = [&](const TeachInvitationState& s, TeachInvitationContext c, Clock::time_point now) {
        return TeachInvitation::shouldShow(s, c, now, calendar);
    };
    const TeachInvitationState never;
    EXPECT_TRUE(show(never, fresh, at(1, 8)));
    EXPECT_FALSE(show(never, {false, 0, 0, false}, at(1, 8)));
    EXPECT_FALSE(show(never, {true, 0, 0, true}, at(1, 8)));
    EXPECT_FALSE(show(never.taken(), fresh, at(1, 8)));

    const auto once = never.shown(at(1, 8)).dismissed();
    // The second showing needs another calendar day, not 24 hours: 23:00 on the same day is
    // refused and midnight, 16 hours after the first, is enough.
    EXPECT_FALSE(show(once, {true, 50, 0, false}, at(1, 23)));
    EXPECT_TRUE(show(once, {true, 50, 0, false}, at(2, 0)));
    // Either number can be enough: 9 with 2 is refused, 9 with 3 passes, and 10 with 0 passes
    // further down.
    EXPECT_FALSE(show(once, {true, 9, 2, false}, at(2, 9)));
    EXPECT_TRUE(show(once, {true, 9, 3, false}, at(2, 9)));
    EXPECT_FALSE(once.shown(at(2, 9)).wasDismissed);

    const auto twice = once.shown(at(2, 9));
    EXPECT_FALSE(show(twice, fresh, at(31, 9)));
    EXPECT_TRUE(show(twice, fresh, at(32, 9)));  // 30 days after, same clock time
    EXPECT_FALSE(show(twice, fresh, at(32, 8)));
    // After three showings neither high numbers nor a long wait brings it back.
    EXPECT_FALSE(show(twice.shown(at(32, 9)), {true, 999, 99, false}, at(200, 9)));

    // A day in another zone: 23:30 in UTC is the next day in Berlin.
    const Calendar berlin = Calendar::gregorian(*TimeZone::named("Europe/Berlin"));
    // 22:00 plus 90 minutes is 23:30 UTC on day 1, but 00:30 on day 2 in Berlin. At 01:00 UTC on
    // day 2 a new day has begun by the UTC calendar, while in Berlin it is still the day of the
    // first showing.
    const auto lateNight = never.shown(at(1, 22) + std::chrono::minutes(90));
    EXPECT_TRUE(TeachInvitation::shouldShow(lateNight, {true, 10, 0, false}, at(2, 1), calendar));
    EXPECT_FALSE(TeachInvitation::shouldShow(lateNight, {true, 10, 0, false}, at(2, 1), berlin));
    EXPECT_EQ(rawValue(TeachInvitation::Surface::phoneDictate), "phoneDictate");
    EXPECT_EQ(fromRawValue<TeachInvitation::Surface>("desktop"), std::nullopt);
}

} // namespace
} // namespace quillotte
