// The roads around a session that end it early or reach it from the side:
// the pill's cancel in every state, the pill's action on a blocked insertion,
// the hands-free control and taps while another session runs.
#include "ZudavavozIze/tests/Session/SessionHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace quillotte {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

// Counts lines, not occurrences: a line that holds the part twice adds 1.
std::size_t linesContaining(const std::vector<std::string>& lines, const std::string& part) {
    std::size_t count = 0;
    for (const auto& line : lines) count += line.find(part) != std::string::npos;
    return count;
}

// 100 ms is short of the hold threshold, so this ends as a tap. The release comes 100 ms after the
// press, which the double-tap timings below have to add in.
void tap(SessionHarness& h) {
    h.press();
    h.wait(milliseconds(100));
    h.release();
}

// `reach` brings a new harness into a state and `isReached` confirms it before the cancel, so that
// a row cannot pass by cancelling in some other state.
struct CancelRow {
    const char* name;
    std::function<void(SessionHarness&)> reach;
    bool (*isReached)(const SessionState&);
};

template <class Case>
bool in(const SessionState& state) {
    return state.is<Case>();
}

// clang-format off
const CancelRow kCancelRows[] = {
    {"armed",            [](SessionHarness& h) { h.press(); },                                      in<SessionState::Armed>},
    {"listening",        [](SessionHarness& h) { h.hold(); },                                       in<SessionState::Listening>},
    {"handsFree",        [](SessionHarness& h) { h.coordinator->startHandsFreeSession();
                                                 h.scheduler.runUntilIdle(); },                     in<SessionState::Listening>},
    {"transcribing",     [](SessionHarness& h) { h.speech->finishHang = Hang::untilCancelled;
                                                 h.hold(); h.release(); },                          in<SessionState::Transcribing>},
    {"refining",         [](SessionHarness& h) { h.cleanup->hang = Hang::untilCancelled;
                                                 h.hold(); h.release(); },                          in<SessionState::Refining>},
    {"inserting",        [](SessionHarness& h) { h.paste->hang = Hang::untilCancelled;
                                                 h.hold(); h.release(); },                          in<SessionState::Inserting>},
    {"rawFallback",      [](SessionHarness& h) { h.cleanup->failure = CleanupFailure::engineUnavailable();
                                                 // A failed clean-up alone would run on to the end of
                                                 // the session; the hanging paste holds it in the raw
                                                 // fallback long enough to cancel.
                                                 h.paste->hang = Hang::untilCancelled;
                                                 h.hold(); h.release(); },                          in<SessionState::RawFallback>},
    {"blockedInsertion", [](SessionHarness& h) { h.paste->error = InsertionError::noFocusedElement();
                                                 // The typed road refuses as well, so neither way of
                                                 // inserting is left and the session ends blocked.
                                                 h.typed->error = InsertionError::noFocusedElement();
                                                 h.hold(); h.release(); },                          in<SessionState::BlockedInsertion>},
    {"done",             [](SessionHarness& h) { h.hold(); h.release(); },                          in<SessionState::Done>},
    {"error",            [](SessionHarness& h) { h.capture->startFailure = AudioCaptureFailure::unavailable("no device");
                                                 h.hold(); },                                       in<SessionState::Error>},
};
// clang-format on

class PillCancel : public ::testing::TestWithParam<CancelRow> {};

// The pill's cancel ends the session in every state, and nothing of the
// cancelled session happens afterwards: no late insertion, cue, failure or
// history row, and the next dictation starts normally.
TEST_P(PillCancel, EndsTheSessionForGood) {
    const CancelRow& row = GetParam();
    SessionHarness h;
    row.reach(h);
    ASSERT_TRUE(row.isReached(h.state())) << caseName(h.state());
    // Rows such as "done" have already played cues and written a history row by now. The counts
    // are taken here so that the test can demand no change after the cancel, not zero.
    const auto cues = h.sounds->played.size();
    const auto quietCues = h.sounds->playedAtVolume.size();
    const auto drafts = h.history->drafts.size();
    const auto copies = h.copy->texts.size();
    const auto previous = h.coordinator->previousDictation();
    const auto failures = linesContaining(h.messages(), "session failed");

    h.coordinator->cancel();
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    EXPECT_FALSE(h.coordinator->isLocked());
    // Thirty seconds outlast the limits on the engine (25 s), the clean-up (8 s) and the inserter
    // (5 s), so a timeout left over from the cancelled session would show up in the checks below.
    h.wait(seconds(30));

    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    EXPECT_EQ(h.sounds->played.size(), cues);
    EXPECT_EQ(h.sounds->playedAtVolume.size(), quietCues);
    EXPECT_EQ(h.history->drafts.size(), drafts);
    EXPECT_EQ(h.copy->texts.size(), copies);
    EXPECT_EQ(h.coordinator->previousDictation(), previous);
    EXPECT_EQ(linesContaining(h.messages(), "session failed"), failures);
    // Exactly one line, even for rows whose dictation had already been delivered or had failed
    // when the cancel came.
    EXPECT_EQ(linesContaining(h.messages(), "session cancelled by the user"), 1u);

    // The next dictation starts and lands.
    h.speech->finishHang = Hang::no;
    // Whatever a row may have set on the fakes is cleared, whichever row ran, so that the second
    // dictation meets no hang or failure.
    h.cleanup->hang = Hang::no;
    h.cleanup->failure.reset();
    h.paste->hang = Hang::no;
    h.paste->error.reset();
    h.capture->startFailure.reset();
    h.release(); // a trigger still held from the row
    h.hold();
    ASSERT_TRUE(h.state().is<SessionState::Listening>()) << caseName(h.state());
    h.release();
    EXPECT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
}

// The row's name becomes part of the test's name, where GoogleTest takes no spaces; hence names
// such as "handsFree". They also have to differ from one another.
INSTANTIATE_TEST_SUITE_P(Session, PillCancel, ::testing::ValuesIn(kCancelRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A delivered dictation leaves the pill after 1.2 s. Here the session is cancelled before that,
// and the next one fails at once; if the old timer were still running, it would put the new error
// away during the 2 s wait.
TEST(SessionCancel, ACancelledDoneSessionLeavesNoDismissalForTheNextOne) {
    SessionHarness h;
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>());
    h.coordinator->cancel();
    h.scheduler.runUntilIdle();
    h.capture->startFailure = AudioCaptureFailure::unavailable("no device");
    h.hold();
    ASSERT_TRUE(h.state().is<SessionState::Error>()) << caseName(h.state());
    h.wait(seconds(2));
    EXPECT_TRUE(h.state().is<SessionState::Error>()) << caseName(h.state());
}

// A hands-free session that ends without the trigger leaves the trigger
// free: the next press starts a dictation instead of "ending" the old one.
TEST(SessionHandsFree, AFailureDismissedWithEscapeFreesTheTrigger) {
    SessionHarness h;
    h.capture->startFailure = AudioCaptureFailure::unavailable("no device");
    h.coordinator->startHandsFreeSession();
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(h.state().is<SessionState::Error>()) << caseName(h.state());
    h.send(HotkeyEvent::cancelRequested(h.now()));
    ASSERT_TRUE(h.state().is<SessionState::Idle>());
    // The trigger has to be back at idle along with the session. Left locked, it would take the
    // next press as the one that ends the hands-free session, and the hold below would not listen.
    EXPECT_TRUE(h.coordinator->hotkeyState().is<HotkeyState::Idle>());
    h.capture->startFailure.reset();
    h.hold();
    EXPECT_TRUE(h.state().is<SessionState::Listening>()) << caseName(h.state());
}

TEST(SessionHandsFree, TheControlDoesNothingDuringAHeldDictationAndEndsAHandsFreeOne) {
    SessionHarness h;
    h.hold();
    // During a held dictation the control must neither lock the session nor end it: the trigger
    // still counts as holding, and letting go finishes the dictation as usual.
    h.coordinator->startHandsFreeSession();
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.state().is<SessionState::Listening>());
    EXPECT_FALSE(h.coordinator->isLocked());
    EXPECT_TRUE(h.coordinator->hotkeyState().is<HotkeyState::Holding>());
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    // Two seconds let the 1.2 s presentation of the delivered text end before the control is used
    // again.
    h.wait(seconds(2));

    h.coordinator->startHandsFreeSession();
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(h.state().is<SessionState::Listening>());
    ASSERT_TRUE(h.coordinator->isLocked());
    // The same call that started the hands-free session now ends it and delivers its text, the
    // second of the two counted below.
    h.coordinator->startHandsFreeSession();
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    EXPECT_EQ(h.paste->texts.size(), 2u);
}

TEST(SessionHandsFree, ADoubleTapWhileASessionIsBusyDoesNotLock) {
    SessionHarness h;
    h.settings.tapToLock = TapToLockMode::doubleTap;
    // Holds the first session in transcribing while both taps arrive. Their releases lie 200 ms
    // apart (100 ms of waiting and 100 ms of the second tap), well inside the window, so it is the
    // busy session that prevents the lock.
    h.speech->finishHang = Hang::untilCancelled;
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Transcribing>());
    tap(h);
    h.wait(milliseconds(100));
    tap(h);
    EXPECT_TRUE(h.state().is<SessionState::Transcribing>()) << caseName(h.state());
    EXPECT_FALSE(h.coordinator->isLocked());
}

// Two taps whose releases lie exactly the double-tap window apart still lock;
// a millisecond more does not.
TEST(SessionHandsFree, TheDoubleTapWindowIncludesItsEnd) {
    for (const auto& [gap, locks] : {std::pair{milliseconds(400), true}, std::pair{milliseconds(401), false}}) {
        SCOPED_TRACE(locks ? "400 ms" : "401 ms");
        SessionHarness h;
        h.settings.tapToLock = TapToLockMode::doubleTap;
        tap(h);
        // The second tap takes 100 ms from press to release, so that much is taken off the wait.
        // For 400 the wait is 300 and the releases lie 300 + 100 = 400 ms apart; for 401 they lie
        // 401 ms apart.
        h.wait(gap - milliseconds(100));
        tap(h);
        EXPECT_EQ(h.coordinator->isLocked(), locks);
        EXPECT_EQ(h.state().is<SessionState::Listening>(), locks) << caseName(h.state());
    }
}

TEST(SessionPillAction, OnABlockedInsertionTheTextIsInsertedUnchanged) {
    SessionHarness h;
    h.paste->error = InsertionError::noFocusedElement();
    h.typed->error = InsertionError::noFocusedElement();
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::BlockedInsertion>()) << caseName(h.state());
    const std::string blocked = h.state().getIf<SessionState::BlockedInsertion>()->text;
    // With the paste road working again, the pill's action can deliver the text that was refused
    // before.
    h.paste->error.reset();
    h.coordinator->performPillAction();
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    // The fake also lists the refused attempt, so the retry makes two. The clean-up has still seen
    // one transcript, which shows that the text was not cleaned a second time.
    ASSERT_EQ(h.paste->texts.size(), 2u);
    EXPECT_EQ(h.paste->texts.back(), blocked);
    EXPECT_EQ(h.cleanup->transcripts.size(), 1u);
    EXPECT_EQ(h.coordinator->lastInsertedText(), blocked);
    EXPECT_EQ(h.coordinator->previousDictation().record->method, InsertionStrategy::paste);
    EXPECT_EQ(h.host->restarts, 0);
}

// Both rows end in an error, and the pill's action is the same call; the kind of failure decides
// whether a settings page opens. The second row expects an empty list, so no page opens for a
// device that is merely unavailable.
TEST(SessionPillAction, ARefusedGrantOpensItsOwnSettingsPageAndNothingElse) {
    const struct {
        const char* name;
        AudioCaptureFailure failure;
        std::vector<SessionSettingsPage> pages;
    } rows[] = {
        {"microphoneRefused", AudioCaptureFailure::permissionDenied(), {SessionSettingsPage::microphonePrivacy}},
        {"otherFailure", AudioCaptureFailure::unavailable("noDevice"), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness h;
        h.capture->prepareFailure = row.failure;
        h.hold();
        ASSERT_TRUE(h.state().is<SessionState::Error>()) << caseName(h.state());
        h.coordinator->performPillAction();
        h.scheduler.runUntilIdle();
        EXPECT_EQ(h.host->openedPages, row.pages);
        EXPECT_EQ(h.host->restarts, 0);
    }
}

TEST(SessionPill, EachNewStateIsAnnouncedAsThePillPresentsIt) {
    SessionHarness h;
    // Stands in for the pill's own choice of what to announce: returning nullopt leaves a state
    // unannounced. After the release the session passes through further states, and the list must
    // still hold the one entry.
    h.pill->announcing = [](const SessionState& state) -> std::optional<PillAnnouncement> {
        if (state.is<SessionState::Listening>()) return PillAnnouncement{"Listening", PillAnnouncementPriority::medium};
        return std::nullopt;
    };
    h.hold();
    EXPECT_EQ(h.pill->announcements, std::vector<std::string>{"Listening"});
    h.release();
    h.wait(seconds(2));
    EXPECT_EQ(h.pill->announcements, std::vector<std::string>{"Listening"}) << "only states it announces";
}

TEST(SessionPillAction, WithoutThePostEventRightItRestartsAndKeepsTheNotice) {
    SessionHarness h;
    // Both roads report themselves unavailable before they are tried, unlike the tests that make
    // an attempted insertion fail. That is why the list of pasted texts is empty at the end.
    const auto missing = InsertionAvailability::unavailable("postEventAccessNotGranted");
    h.paste->availabilityAnswer = missing;
    h.typed->availabilityAnswer = missing;
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::BlockedInsertion>()) << caseName(h.state());
    EXPECT_EQ(h.state().getIf<SessionState::BlockedInsertion>()->reason, BlockedInsertionReason::postEventNotGranted());
    h.coordinator->performPillAction();
    h.scheduler.runUntilIdle();
    // The harness's host counts the request, so the test carries on and can see that the blocked
    // notice is still up after it.
    EXPECT_EQ(h.host->restarts, 1);
    EXPECT_TRUE(h.state().is<SessionState::BlockedInsertion>());
    EXPECT_THAT(h.paste->texts, IsEmpty());
}

} // namespace
} // namespace quillotte
