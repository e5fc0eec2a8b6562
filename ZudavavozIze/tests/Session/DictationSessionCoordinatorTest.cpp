/*
 * Runs whole dictations through the coordinator on a scheduler that the tests move by hand, and
 * checks the state, texts, history rows, cues, pill calls and log lines they leave. A press, a
 * hold and a release carry a session from armed through listening, transcribing, refining and
 * inserting to done, blocked or failed, and hangs, delays and failures set on the fakes stop or
 * divert it at a chosen stage. A fake has to be set before its stage is reached. Time moves with
 * wait(), so limits of many seconds are checked at exact moments.
 */
#include "DictationData/Model/ModelError.h"
#include "Platform/Accessibility/FakeTextFieldAccess.h"
#include "Platform/Input/FakeKeyPoster.h"
#include "Platform/Input/FakeKeyboard.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/tests/Session/SessionHarness.h"
#include "ZudavavozIze/tests/support/RunTask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace quillotte {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Matches complete lines, so an expected message has to be given in full; a part of it is not
// found.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The words heard so far are shown only while the setting is on and nothing
// protects the typing: no secure input, no password field, no target that
// blocks insertion.
TEST(SessionPreview, WordsHeardSoFarAreHiddenWhereTypingIsProtected) {
    struct Row {
        const char* name;
        bool settingOn;
        bool secureInput;
        bool secureField;
        bool targetBlocks;
        const char* shown;
    };
    // Each row after the first changes a single condition from the row that shows the words, so a
    // failing row names the rule that was not kept.
    const Row rows[] = {
        {"nothing protects the typing", true, false, false, false, "so the"},
        {"setting off", false, false, false, false, ""},
        {"secure input on", true, true, false, false, ""},
        {"password field focused", true, false, true, false, ""},
        {"target blocks insertion", true, false, false, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness h;
        h.settings.showsWordsWhileSpeaking = row.settingOn;
        h.desktop->secure = SecureFieldState{row.secureInput, row.secureField};
        h.personalization->blocks = row.targetBlocks;
        h.hold();
        ASSERT_TRUE(h.state().is<SessionState::Listening>()) << caseName(h.state());
        h.speech->say("so the", true);
        h.scheduler.runUntilIdle();
        EXPECT_EQ(h.coordinator->previewText(), row.shown);
    }
}

TEST(SessionMainRoad, HeldDictationIsCleanedInsertedAndRecorded) {
    // The rule-based clean-up replaces the fake one that puts "Cleaned: " before its text, so real
    // filler removal is seen here.
    SessionHarness h(/*ruleBasedCleanup=*/true);
    h.speech->result.text = "  um so the meeting is on tuesday  ";
    h.press();
    EXPECT_TRUE(h.state().is<SessionState::Armed>());
    // Before this wait the press is merely armed; 300 ms carry it past the hold threshold and the
    // session starts to listen.
    h.wait(milliseconds(300));
    ASSERT_TRUE(h.state().is<SessionState::Listening>());
    EXPECT_THAT(h.capture->calls, Contains("startSession"));
    h.speech->say("so the", true);
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.coordinator->previewText(), "so the");
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());

    ASSERT_EQ(h.paste->texts.size(), 1u);
    const std::string inserted = h.paste->texts[0];
    // A plain substring search: the spoken sentence must not contain "um" inside another word, or
    // this check would fail on a correct result.
    EXPECT_EQ(inserted.find("um"), std::string::npos) << inserted;
    EXPECT_NE(inserted.find("meeting is on"), std::string::npos) << inserted;
    EXPECT_EQ(h.coordinator->lastInsertedText(), inserted);
    ASSERT_TRUE(h.coordinator->previousDictation().record);
    EXPECT_EQ(h.coordinator->previousDictation().record->method, InsertionStrategy::paste);
    EXPECT_EQ(h.coordinator->previousDictation().record->bundleID, "org.example.Editor");

    ASSERT_EQ(h.history->drafts.size(), 1u);
    const DictationDraft& draft = h.history->drafts[0];
    // The raw transcript loses its outer spaces but keeps the "um"; the filler is removed in the
    // cleaned text alone.
    EXPECT_EQ(draft.rawTranscript, "um so the meeting is on tuesday");
    EXPECT_EQ(draft.insertedText, inserted);
    EXPECT_EQ(draft.insertionStrategy, "paste");
    EXPECT_EQ(draft.targetBundleIdentifier, "org.example.Editor");
    EXPECT_EQ(draft.speechEngineIdentifier, "fake.speech");
    EXPECT_EQ(draft.speechModelBuild, "fake-build-1");
    EXPECT_EQ(draft.cleanupEngineIdentifier, "rule-based");
    EXPECT_EQ(draft.sourceDeviceName, "Mac");
    EXPECT_EQ(h.history->rebuilds, 1);
    // The exact list, in order: one cue when listening begins, one at key-up and one at delivery.
    EXPECT_THAT(h.sounds->played, ElementsAre(SoundCue::start, SoundCue::stop, SoundCue::done));

    const auto lines = h.messages();
    EXPECT_TRUE(contains(lines, "hotkey event triggerDown, paused <private>")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(contains(lines, "capture begins"));
    // Seven words, counted on the raw transcript: um, so, the, meeting, is, on, tuesday. After the
    // clean-up there would be one fewer.
    EXPECT_TRUE(contains(lines, "silence gate: words=7 peak=0.500000 noSpeech=0.010"))
        << ::testing::PrintToString(lines);

    // The pill goes 1.2 s after delivery and the presentation ends.
    h.wait(milliseconds(1200));
    EXPECT_TRUE(h.state().is<SessionState::Idle>());
    EXPECT_FALSE(h.coordinator->active());
    EXPECT_THAT(h.pill->calls, Contains("dismiss"));
    std::vector<std::string> intervals;
    for (const auto& s : h.logs->signposts("Session")) {
        // Collecting the end marks means that an interval which was begun but not closed is
        // missing from the list and fails the checks below.
        if (s.phase == platform::SignpostPhase::end) intervals.push_back(s.name);
    }
    EXPECT_THAT(intervals, Contains("session"));
    EXPECT_THAT(intervals, Contains("head"));
    EXPECT_THAT(intervals, Contains("listening"));
    EXPECT_THAT(intervals, Contains("transcribing"));
    EXPECT_THAT(intervals, Contains("refining"));
    EXPECT_THAT(intervals, Contains("inserting"));
    EXPECT_THAT(intervals, Contains("history"));
}

// A tap too short for a session still prepares and warms up the microphone, so it has to be wound
// down again. The full list of calls shows that no capture session was started in between.
TEST(SessionTrigger, ShortTapArmsAndReturnsToIdleWithTheMicrophoneWoundDown) {
    SessionHarness h;
    h.press();
    h.wait(milliseconds(100));
    h.release();
    EXPECT_TRUE(h.state().is<SessionState::Idle>());
    EXPECT_TRUE(h.coordinator->lastTapAt());
    // The wind-down runs after the warm-up on the lane.
    EXPECT_THAT(h.capture->calls, ElementsAre("prepare", "warmUp", "keyUpWithoutSession"));
    // Waits past the hold threshold counted from the press: a timer that outlived the release
    // would begin to listen here.
    h.wait(seconds(1));
    EXPECT_TRUE(h.state().is<SessionState::Idle>());
}

// The releases lie 200 + 100 = 300 ms apart, inside the double-tap window, so the second one
// locks.
TEST(SessionTrigger, DoubleTapLocksAHandsFreeSessionUntilTheNextPress) {
    SessionHarness h;
    h.settings.tapToLock = TapToLockMode::doubleTap;
    h.press();
    h.wait(milliseconds(100));
    h.release();
    h.wait(milliseconds(200));
    h.press();
    h.wait(milliseconds(100));
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Listening>());
    EXPECT_TRUE(h.coordinator->isLocked());
    EXPECT_TRUE(h.coordinator->hotkeyState().is<HotkeyState::Locked>());
    // No key is down during these five seconds; the lock alone keeps the session listening.
    h.wait(seconds(5));
    EXPECT_TRUE(h.state().is<SessionState::Listening>());
    // The press itself ends a locked session, without waiting for the release. The release that
    // follows belongs to that press and must not start or end anything more.
    h.press(); // ends it
    EXPECT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    h.release(); // changes nothing
    EXPECT_TRUE(h.state().is<SessionState::Done>());
    ASSERT_EQ(h.paste->texts.size(), 1u);
}

TEST(SessionTrigger, DoubleTapDoesNotLockWhenDisabled) {
    SessionHarness h;
    h.settings.tapToLock = TapToLockMode::disabled;
    // The two releases come 100 ms apart, which would lock with double tap switched on, so the
    // setting is what prevents it here.
    for (int i = 0; i < 2; ++i) {
        h.press();
        h.wait(milliseconds(100));
        h.release();
    }
    EXPECT_TRUE(h.state().is<SessionState::Idle>());
    EXPECT_FALSE(h.coordinator->isLocked());
}

TEST(SessionTrigger, HandsFreeMinuteCapEndsTheSession) {
    SessionHarness h;
    // A stored cap of 0 minutes works as 1 minute: the session is still listening after its start,
    // ends within 60 s, and the log names the 1 minute cap.
    h.settings.lockedSessionCapMinutes = 0;
    h.coordinator->startHandsFreeSession();
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(h.state().is<SessionState::Listening>());
    h.wait(seconds(60));
    EXPECT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    EXPECT_TRUE(contains(h.messages(), "hands free session hit the 1 minute cap"));
    EXPECT_TRUE(contains(h.messages(), "hands free session started from a control"));
}

// After the history is erased nothing of the last dictation is kept:
// "Paste last transcript" has nothing to paste.
TEST(SessionMainRoad, AForgottenDictationIsNoLongerKeptOrPasted) {
    SessionHarness h;
    h.speech->result.text = "the meeting is on tuesday";
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    ASSERT_FALSE(h.coordinator->lastInsertedText().empty());
    ASSERT_TRUE(h.coordinator->previousDictation().record);
    h.coordinator->forgetLastDictation();
    EXPECT_EQ(h.coordinator->lastInsertedText(), "");
    EXPECT_FALSE(h.coordinator->previousDictation().record);
    // Taken before the paste request, so the check covers that request and not the earlier
    // delivery.
    const std::size_t pasted = h.paste->texts.size();
    h.coordinator->pasteLastDictation();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.paste->texts.size(), pasted);
}

// "Paste last transcript" keeps to the same rules as a dictation: an
// application the personal data marks as never typed into gets the text on
// the clipboard only.
TEST(SessionMainRoad, PastingTheLastDictationAgainKeepsOutOfABlockedApplication) {
    SessionHarness h;
    h.speech->result.text = "the meeting is on tuesday";
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    const std::string last = h.coordinator->lastInsertedText();
    ASSERT_FALSE(last.empty());
    const std::size_t pasted = h.paste->texts.size();
    const std::size_t copied = h.copy->texts.size();

    // The block is set after the dictation was delivered, which shows that pasting again asks for
    // the rules as they are now and not for those that held at delivery.
    h.personalization->blocks = true;
    h.coordinator->pasteLastDictation();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.paste->texts.size(), pasted);
    ASSERT_EQ(h.copy->texts.size(), copied + 1);
    EXPECT_EQ(h.copy->texts.back(), last);

    h.personalization->blocks = false;
    // With the block lifted, the same request types the same text. The earlier copy therefore did
    // not use up or change the kept dictation.
    h.coordinator->pasteLastDictation();
    h.scheduler.runUntilIdle();
    ASSERT_EQ(h.paste->texts.size(), pasted + 1);
    EXPECT_EQ(h.paste->texts.back(), last);
}

TEST(SessionTrigger, WhilePausedAPressDoesNothingButEscapeStillCancels) {
    SessionHarness h;
    h.coordinator->setPaused(true);
    h.press();
    EXPECT_TRUE(h.state().is<SessionState::Idle>());
    EXPECT_TRUE(h.coordinator->hotkeyState().is<HotkeyState::Idle>());
    h.coordinator->setPaused(false);
    h.hold();
    // Pausing during a held dictation does not end it and does not shut out Escape, so the user
    // can still get rid of a session that is under way.
    h.coordinator->setPaused(true);
    h.send(HotkeyEvent::cancelRequested(h.now()));
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
}

// The pill's outcome never swallows the next dictation: a hold while it
// still shows (the words just typed, the Paste offer, a failure) puts it
// away and dictates, hold after hold.
TEST(SessionNextDictation, AHoldWhileTheOutcomeShowsDictates) {
    // `setUp` arranges the target before the first hold, `outcome` recognises how a dictation ends
    // there, and `road` is a pointer to the harness member that receives the text, so one loop can
    // check pasted and copied texts alike.
    struct Row {
        const char* name;
        std::function<void(SessionHarness&)> setUp;
        std::function<bool(const SessionState&)> outcome;
        // Where the text of each dictation goes.
        std::shared_ptr<FakeInserter> SessionHarness::*road;
    };
    const Row rows[] = {
        {"typed", [](SessionHarness&) {}, [](const SessionState& s) { return s.is<SessionState::Done>(); },
         &SessionHarness::paste},
        {"neverTypedApplication", [](SessionHarness& h) { h.frontmost->identifier = "org.keepassxc.KeePassXC"; },
         [](const SessionState& s) {
             // The reason is checked along with the state, since a blocked insertion for some
             // other cause would look the same by its state.
             const auto* blocked = s.getIf<SessionState::BlockedInsertion>();
             return blocked && blocked->reason.is<BlockedInsertionReason::AppOnDenyList>();
         },
         &SessionHarness::copy},
        {"passwordField",
         [](SessionHarness& h) {
             // The desktop reports the secure field and the paste road refuses for the same
             // reason, so the session sees one consistent picture of a password field.
             h.desktop->secure.focusedFieldIsSecure = true;
             h.paste->error = InsertionError::blocked(BlockedInsertionReason::secureTextField());
         },
         [](const SessionState& s) {
             const auto* blocked = s.getIf<SessionState::BlockedInsertion>();
             return blocked && blocked->reason.is<BlockedInsertionReason::SecureTextField>();
         },
         &SessionHarness::copy},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness h;
        row.setUp(h);
        int i = 0;
        // The words differ from round to round, so the last text on the road proves that this hold
        // was heard and not an earlier one. The 300 ms wait at the end of a round is shorter than
        // the 1.2 s that a delivered text stays in the pill, so the next hold meets the old
        // outcome still showing.
        for (const char* name : {"alpha", "bravo", "charlie", "delta"}) {
            const std::string words = std::string("the words of ") + name;
            ++i;
            h.speech->result.text = words;
            h.hold();
            ASSERT_TRUE(h.state().is<SessionState::Listening>()) << i << " " << caseName(h.state());
            h.release();
            ASSERT_TRUE(row.outcome(h.state())) << i << " " << caseName(h.state());
            ASSERT_FALSE((h.*row.road)->texts.empty());
            EXPECT_EQ((h.*row.road)->texts.back(), "Cleaned: " + words + ".");
            h.wait(milliseconds(300));
        }
        EXPECT_EQ(h.history->drafts.size(), 4u);
    }

    // "Nothing heard" shows for a while; trying again at once is heard.
    SessionHarness h;
    h.speech->result = TranscriptResult{"   ", std::nullopt, std::nullopt};
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Error>());
    h.speech->result.text = "once more";
    h.wait(seconds(1));
    h.hold();
    ASSERT_TRUE(h.state().is<SessionState::Listening>()) << caseName(h.state());
    h.release();
    // A single text: the failed attempt inserted nothing, and the second one arrived although the
    // failure was still on show.
    EXPECT_EQ(h.paste->texts, std::vector<std::string>{"Cleaned: once more."});
}

// The paste road is still busy for a moment after the text is in; a hold
// begun then dictates once the insertion is over, and a tap changes nothing.
TEST(SessionNextDictation, AHoldBegunWhileTheTextGoesInDictatesOnceItIsIn) {
    SessionHarness h;
    // The paste road stays busy for 500 ms after it has taken the text, which opens the gap this
    // test presses into.
    h.paste->lingers = milliseconds(500);
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Inserting>()) << caseName(h.state());
    h.wait(milliseconds(100));
    h.speech->result.text = "the second one";
    h.press();
    h.wait(milliseconds(300)); // past the threshold while still inserting
    h.speech->say("the second", true);
    // Counted from the first release, the press comes at 100 ms, the hold threshold has passed by
    // 400 ms while the paste is still busy, and this wait ends at 600 ms, after the paste finished
    // at 500 ms. The held key then starts the dictation without a new press.
    h.wait(milliseconds(200));
    ASSERT_TRUE(h.state().is<SessionState::Listening>()) << caseName(h.state());
    h.release();
    // The second paste lingers for 500 ms as well, so its history row is not due before this wait
    // is over.
    h.wait(milliseconds(500));
    EXPECT_EQ(h.paste->texts,
              (std::vector<std::string>{"Cleaned: hello there this is a test.", "Cleaned: the second one."}));
    EXPECT_EQ(h.history->drafts.size(), 2u);

    // Pressed and let go while the text goes in: a tap, no dictation.
    h.wait(seconds(2));
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Inserting>());
    h.press();
    h.wait(milliseconds(50));
    h.release();
    // The 50 ms tap and this wait together reach 550 ms, past the end of the insertion. The
    // session must then be done and later idle, with no dictation begun by the tap.
    h.wait(milliseconds(500));
    EXPECT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    h.wait(seconds(2));
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    EXPECT_EQ(h.paste->texts.size(), 3u);
}

// While the last dictation is still being transcribed or cleaned up, a hold
// does not listen, and the pill says so for as long as the key is down. Let
// go before that dictation is done, nothing more happens; still held when it
// is done, the new dictation starts then.
TEST(SessionNextDictation, AHoldWhileTheLastDictationIsFinishedSaysItIsNotListeningYet) {
    // `slow` makes one stage take two seconds and `busy` recognises that stage, so the same steps
    // run once against a slow engine and once against a slow clean-up.
    struct Row {
        const char* name;
        std::function<void(SessionHarness&)> slow;
        std::function<bool(const SessionState&)> busy;
    };
    const Row rows[] = {
        {"transcribing", [](SessionHarness& h) { h.speech->finishDelay = seconds(2); },
         [](const SessionState& s) { return s.is<SessionState::Transcribing>(); }},
        {"refining", [](SessionHarness& h) { h.cleanup->delay = seconds(2); },
         [](const SessionState& s) { return s.is<SessionState::Refining>(); }},
    };
    const std::string notListening(DictationSessionCoordinator::notListeningYetText);
    for (const Row& row : rows) {
        for (const bool letGoEarly : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (letGoEarly ? ", let go early" : ", held to the end"));
            SessionHarness h;
            row.slow(h);
            h.speech->result.text = "the first one";
            h.hold();
            h.release();
            h.wait(milliseconds(100));
            ASSERT_TRUE(row.busy(h.state())) << caseName(h.state());
            h.press();
            EXPECT_EQ(h.pill->noticeShown(), std::nullopt) << "a tap is not a hold yet";
            // The press came 100 ms into the two-second stage, so at 400 ms the hold threshold has
            // passed while the stage still has 1.6 s to run. The notice appears now and not at the
            // press, which could still have become a tap.
            h.wait(milliseconds(300));
            ASSERT_TRUE(row.busy(h.state())) << caseName(h.state());
            EXPECT_EQ(h.pill->noticeShown(), notListening);
            EXPECT_THAT(h.pill->announcements, Contains(notListening));
            if (letGoEarly) {
                // Letting go takes the notice away at once, without waiting for the first
                // dictation, and it also drops the wish for a new one: after five seconds a single
                // text has been pasted.
                h.release();
                EXPECT_EQ(h.pill->noticeShown(), std::nullopt);
                h.wait(seconds(5));
                EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
                EXPECT_EQ(h.paste->texts, std::vector<std::string>{"Cleaned: the first one."});
            } else {
                // Moves from 400 ms to 2.4 s, past the end of the slow stage. The key is still
                // down, so the new dictation begins by itself and the notice goes.
                h.wait(seconds(2));
                ASSERT_TRUE(h.state().is<SessionState::Listening>()) << caseName(h.state());
                EXPECT_EQ(h.pill->noticeShown(), std::nullopt);
                h.speech->result.text = "the second one";
                h.release();
                // The two-second delay is still set on the fake and slows the second dictation
                // too, hence the longer wait.
                h.wait(seconds(3));
                EXPECT_EQ(h.paste->texts,
                          (std::vector<std::string>{"Cleaned: the first one.", "Cleaned: the second one."}));
            }
            // Holds for both ways through: the notice stays up for as long as the key is down, but
            // it is spoken once and not repeated.
            EXPECT_EQ(std::count(h.pill->announcements.begin(), h.pill->announcements.end(), notListening), 1);
        }
    }
}

// Edit by voice's hold ignores the trigger and the Start control like a
// pause, but it is not the user's pause.
TEST(SessionTrigger, WhileHeldForAnEditAPressAndStartDoNothingAndThePauseStaysOff) {
    SessionHarness h;
    h.coordinator->setHeldForEdit(true);
    h.press();
    // The trigger and the control reach the coordinator by different ways, so both are tried while
    // the hold for an edit is on.
    h.coordinator->startHandsFreeSession();
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    EXPECT_FALSE(h.coordinator->isLocked());
    EXPECT_FALSE(h.coordinator->isPaused());
    h.coordinator->setHeldForEdit(false);
    h.hold();
    EXPECT_TRUE(h.state().is<SessionState::Listening>()) << caseName(h.state());
}

// Escape in each stage ends the session without a word, a cue or a failure.
TEST(SessionCancel, EscapeInListeningDiscardsTheAudio) {
    SessionHarness h;
    h.hold();
    h.send(HotkeyEvent::cancelRequested(h.now()));
    EXPECT_TRUE(h.state().is<SessionState::Idle>());
    EXPECT_THAT(h.capture->calls, Contains("discardSession"));
    // Leaving the listening stage has two sides to clean up: the captured audio is discarded and
    // the speech engine is told to cancel, once.
    EXPECT_EQ(h.speech->cancelCount, 1);
    EXPECT_THAT(h.paste->texts, IsEmpty());
    EXPECT_THAT(h.sounds->played, ElementsAre(SoundCue::start));
}

TEST(SessionCancel, EscapeInTranscribingEndsQuietlyEvenWhenTheFinishAnswersLater) {
    SessionHarness h;
    h.speech->finishHang = Hang::untilCancelled;
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Transcribing>());
    h.send(HotkeyEvent::cancelRequested(h.now()));
    // Goes past the engine's 25 s limit, so neither a late answer nor the timeout may turn the
    // cancelled session into a failure.
    h.wait(seconds(30));
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    EXPECT_THAT(h.sounds->played, ElementsAre(SoundCue::start, SoundCue::stop));
    for (const auto& line : h.messages()) EXPECT_EQ(line.find("session failed"), std::string::npos) << line;
}

TEST(SessionCancel, EscapeInRefiningDropsTheCleanup) {
    SessionHarness h;
    h.cleanup->hang = Hang::untilCancelled;
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Refining>()) << caseName(h.state());
    h.send(HotkeyEvent::cancelRequested(h.now()));
    // The clean-up limit is 8 s, after which a live session would insert the raw text. Ten seconds
    // show that a cancelled one does not take that fallback.
    h.wait(seconds(10));
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    EXPECT_THAT(h.paste->texts, IsEmpty());
    EXPECT_THAT(h.copy->texts, IsEmpty());
}

TEST(SessionCancel, EscapeWhileInsertingStopsTheInserterAndRecordsNothing) {
    SessionHarness h;
    h.paste->hang = Hang::untilCancelled;
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Inserting>()) << caseName(h.state());
    h.send(HotkeyEvent::cancelRequested(h.now()));
    // The inserter has to see the cancellation straight away. Without it the hung insertion could
    // run into its 5 s limit, whose fallback copies the text; the empty copy list below rules that
    // out.
    EXPECT_TRUE(h.paste->sawCancellation);
    h.wait(seconds(10));
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    EXPECT_THAT(h.history->drafts, IsEmpty());
    EXPECT_THAT(h.copy->texts, IsEmpty());
}

// One result of the engine with the loudness it was heard at. A missing `noSpeech` means that the
// engine gave no probability, which the gate must not read as silence or as speech; `reason` is
// the word expected in the log.
struct GateRow {
    const char* name;
    std::string text;
    float peak;
    std::optional<double> noSpeech;
    const char* reason;
};

// A stock phrase is dropped at a peak of 0.3 when the engine gives a no-speech probability of 0.4,
// and at 0.03 when it gives none. Ordinary words are dropped for a peak of 0.05, or for a
// probability of 0.9 even though the peak is 0.5. All four rows end in the same error, so the log
// is what tells the reasons apart.
TEST(SessionSilenceGate, DropsEmptyStockAndQuietResults) {
    const GateRow rows[] = {
        {"inventedStockPhrase", "Thank you.", 0.3f, 0.4, "stockPhrase"},
        {"faintStockPhrase", "thank you", 0.03f, std::nullopt, "stockPhrase"},
        {"quiet", "hello there", 0.05f, std::nullopt, "nothingWasSaid"},
        {"engineSaysSilent", "hello there", 0.5f, 0.9, "nothingWasSaid"},
    };
    for (const GateRow& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness h;
        h.speech->result = TranscriptResult{row.text, std::nullopt, row.noSpeech};
        h.capture->peak = row.peak;
        h.hold();
        h.release();
        ASSERT_TRUE(h.state().is<SessionState::Error>()) << caseName(h.state());
        EXPECT_EQ(h.state().getIf<SessionState::Error>()->error, SessionError::speechEngineFailed("noSpeech"));
        EXPECT_THAT(h.paste->texts, IsEmpty());
        EXPECT_TRUE(contains(h.messages(), "session failed: speechEngineFailed(noSpeech)"));
        // Tests for a prefix: rfind starting at 0 can match at the beginning of the line and
        // nowhere else. What the line says after the reason is left open.
        bool sawReason = false;
        for (const auto& line : h.messages())
            sawReason |= line.rfind(std::string("nothing inserted: ") + row.reason, 0) == 0;
        EXPECT_TRUE(sawReason) << ::testing::PrintToString(h.messages());
        EXPECT_THAT(h.sounds->played, Contains(SoundCue::error));
    }
}

// The system recogniser gives no no-speech probability and does not invent
// stock phrases: a "thank you" spoken at speaking level goes in.
TEST(SessionSilenceGate, AClearlySpokenThankYouFromTheSystemRecogniserIsInserted) {
    SessionHarness h;
    h.speech->result = TranscriptResult{"thank you", std::nullopt, std::nullopt};
    // Compare the faint stock phrase above: same words and no probability either, but a peak of
    // 0.42 in place of 0.03, so the loudness decides.
    h.capture->peak = 0.42f;
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    EXPECT_EQ(h.paste->texts, std::vector<std::string>{"Cleaned: thank you."});
}

TEST(SessionSilenceGate, AnEmptyResultFailsAsEmpty) {
    SessionHarness h;
    // Text made of spaces counts as empty. The failure carries "empty" and not "noSpeech", which
    // keeps a blank result apart from words the gate refused.
    h.speech->result = TranscriptResult{"   ", std::nullopt, std::nullopt};
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Error>());
    EXPECT_TRUE(contains(h.messages(), "session failed: speechEngineFailed(empty)"));
}

// A microphone that sent nothing at all (a suspended source) is the
// device's fault: the session says the microphone is not available instead
// of telling the speaker that nothing was heard.
TEST(SessionSilenceGate, NoAudioAtAllFailsAsAnUnavailableMicrophone) {
    SessionHarness h;
    // The transcript is empty here as in the test above; the number of chunks that arrived is what
    // turns the failure into one of the microphone.
    h.capture->chunkCount = 0;
    h.speech->result = TranscriptResult{"", std::nullopt, std::nullopt};
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Error>()) << caseName(h.state());
    EXPECT_EQ(h.state().getIf<SessionState::Error>()->error, SessionError::microphoneUnavailable());
    EXPECT_TRUE(contains(h.messages(), "the microphone sent no audio at all while the key was held"));
}

// While the key is held and the microphone sends nothing at all, the pill is
// told so; a buffer from the device takes it back, and key-up ends it.
TEST(SessionSilenceGate, ThePillIsToldWhileTheHeldMicrophoneSendsNothing) {
    SessionHarness h;
    // Pressed and then stepped one millisecond at a time, so that the start of listening is known
    // to the millisecond. The limit is counted from there, and the waits below can stop 1 ms short
    // of it.
    h.press();
    // The capture starts as the hold begins to listen.
    for (int waited = 0; waited < 1000 && !h.state().is<SessionState::Listening>(); ++waited) h.wait(milliseconds(1));
    ASSERT_TRUE(h.state().is<SessionState::Listening>());
    h.wait(MicrophoneSilenceWatch::limit - milliseconds(1));
    EXPECT_TRUE(h.pill->microphoneSilent.empty());
    h.wait(milliseconds(1));
    EXPECT_EQ(h.pill->microphoneSilent, std::vector<bool>{true});
    ASSERT_TRUE(h.capture->levels);
    // One buffer ends the silent spell: the pill is told false, and the watch counts its limit
    // afresh from here, so another full limit has to pass before the next true.
    h.capture->levels->yield(AudioLevel{0.4, h.now(), 0.05});
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.pill->microphoneSilent, (std::vector<bool>{true, false}));
    EXPECT_GT(h.coordinator->waveform().levels.back(), 0);
    h.wait(MicrophoneSilenceWatch::limit);
    EXPECT_EQ(h.pill->microphoneSilent, (std::vector<bool>{true, false, true}));
    h.release();
    // The release comes while the pill still shows the microphone as silent, so it has to be told
    // false once more. Ten further seconds add no entry, which shows that the watch stopped with
    // the key.
    EXPECT_EQ(h.pill->microphoneSilent, (std::vector<bool>{true, false, true, false}));
    h.wait(seconds(10));
    EXPECT_EQ(h.pill->microphoneSilent.size(), 4u);
}

// A failure stays in the pill until the user dismisses it, with the pill or
// Escape, or presses the trigger for the next dictation.
TEST(SessionSilenceGate, AFailureStaysShownUntilTheUserMovesOn) {
    SessionHarness h;
    h.speech->result = TranscriptResult{"   ", std::nullopt, std::nullopt};
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Error>());
    // Earlier steps of the session may have sent a dismissal already, so the test compares with
    // this count instead of expecting none.
    const auto dismissals = std::count(h.pill->calls.begin(), h.pill->calls.end(), "dismiss");
    h.wait(seconds(60));
    EXPECT_TRUE(h.state().is<SessionState::Error>()) << caseName(h.state());
    EXPECT_EQ(std::count(h.pill->calls.begin(), h.pill->calls.end(), "dismiss"), dismissals);
    h.coordinator->performPillAction();
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    EXPECT_EQ(std::count(h.pill->calls.begin(), h.pill->calls.end(), "dismiss"), dismissals + 1);

    // The same rule on another way into the error state: a refused permission fails before
    // anything is heard, and its notice does not time out either.
    SessionHarness refused;
    refused.capture->prepareFailure = AudioCaptureFailure::permissionDenied();
    refused.hold();
    ASSERT_TRUE(refused.state().is<SessionState::Error>());
    refused.wait(seconds(60));
    EXPECT_TRUE(refused.state().is<SessionState::Error>()) << "the grant's fix stays offered";
}

TEST(SessionTimeLimits, AnEngineThatNeverAnswersEndsTheSessionAtTwentyFiveSeconds) {
    SessionHarness h;
    h.speech->finishHang = Hang::untilCancelled;
    h.hold();
    h.release();
    h.wait(seconds(24));
    // One second short of the limit the session still waits, and the pill already carries the hint
    // for a very slow finish. The next second ends it.
    EXPECT_TRUE(h.state().is<SessionState::Transcribing>());
    EXPECT_EQ(h.coordinator->progressHint(), PillProgressHint::verySlow);
    h.wait(seconds(1));
    ASSERT_TRUE(h.state().is<SessionState::Error>()) << caseName(h.state());
    EXPECT_TRUE(contains(h.messages(), "session failed: speechEngineFailed(finaliseTimedOut)"));
}

TEST(SessionTimeLimits, AFailedCleanupInsertsTheTidiedRawTranscript) {
    SessionHarness h;
    h.cleanup->failure = CleanupFailure::engineUnavailable();
    h.speech->result.text = "um we can meet at noon";
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    ASSERT_TRUE(h.state().getIf<SessionState::Done>()->wasRaw);
    ASSERT_EQ(h.paste->texts.size(), 1u);
    // The fake clean-up marks its output with "Cleaned", so the absence of that word shows that
    // the raw transcript was used.
    EXPECT_EQ(h.paste->texts[0].find("Cleaned"), std::string::npos);
    EXPECT_NE(h.paste->texts[0].find("meet at noon"), std::string::npos);
    ASSERT_EQ(h.history->drafts.size(), 1u);
    EXPECT_TRUE(h.history->drafts[0].wasRawFallback);
    EXPECT_EQ(h.history->drafts[0].rejectionReason, "engineUnavailable");
    // The row names the engine that was configured for the clean-up although it delivered nothing,
    // next to the reason for which the raw text was taken.
    EXPECT_EQ(h.history->drafts[0].cleanupEngineIdentifier, "fake.cleanup.configured");
}

TEST(SessionTimeLimits, AHungCleanupFallsBackAfterEightSeconds) {
    SessionHarness h;
    h.cleanup->hang = Hang::untilCancelled;
    h.hold();
    h.release();
    h.wait(seconds(8));
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    // The hang does not end the dictation: it is delivered raw, and the row says that the clean-up
    // ran out of time, unlike the engine failure in the test above.
    EXPECT_EQ(h.history->drafts.at(0).rejectionReason, "timedOut");
}

TEST(SessionInsertion, AFailedInsertionFallsBackToThePasteboard) {
    SessionHarness h;
    h.paste->error = InsertionError::failed("postEventAccessNotGranted");
    // The second road has to fail as well, since a working one would have taken the text after the
    // paste failed.
    h.typed->error = InsertionError::noFocusedElement();
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::BlockedInsertion>()) << caseName(h.state());
    // The chain copied it, then the blocked state copies it once more.
    ASSERT_FALSE(h.copy->texts.empty());
    EXPECT_EQ(h.copy->texts.back(), "Cleaned: hello there this is a test.");
    ASSERT_EQ(h.history->drafts.size(), 1u);
    EXPECT_EQ(h.history->drafts[0].insertionStrategy, "copyOnly");
    EXPECT_EQ(h.coordinator->previousDictation().record->method, InsertionStrategy::copyOnly);
    // A text that could be copied but not inserted is signalled by one cue at reduced volume.
    ASSERT_EQ(h.sounds->playedAtVolume.size(), 1u);
    EXPECT_FLOAT_EQ(h.sounds->playedAtVolume[0].second, 0.6f);
}

// The paste ends once the user's clipboard is back, half a second after the
// target took the text: the history row is written once, after that.
TEST(SessionInsertion, TheHistoryRowIsWrittenOnceTheClipboardIsBack) {
    // The real paste inserter works here over fake platform services. They are declared before the
    // harness because the inserter is given them to work on; locals are destroyed in reverse
    // order, so they outlive the harness that owns it.
    platform::FakePasteboard clipboard;
    platform::FakeKeyPoster keys;
    platform::FakeKeyboard keyboard;
    platform::FakeTextFieldAccess accessibility;
    platform::FakeWorkspace workspace;
    platform::PasteboardItem own;
    own.set(std::string(platform::Pasteboard::plainTextType), "the user's own");
    clipboard.copyFromElsewhere({own});
    // Plays the part of the target application: when the "v" key goes down it reads the clipboard,
    // as a program does on a paste. The inserter can thus see that its text was taken before it
    // puts the user's own content back.
    keys.onPost([&](const platform::FakeKeyPoster::Event& e) {
        if (e.keyCode == *keys.keyCodeForCharacter("v") && e.down) clipboard.fetchFromElsewhere();
    });
    // The inserter is made by a function because it needs the harness's scheduler, which does not
    // exist before the harness is built.
    SessionHarness h(false, nullptr, nullptr, nullptr, {}, [&](ManualScheduler& scheduler) {
        return std::make_shared<PasteboardInserter>(
            PasteboardInserter::Services{clipboard, keys, workspace, AccessibilityGate(accessibility, keyboard),
                                         scheduler.main(), scheduler.pool(), scheduler.continuousClock()});
    });
    h.hold();
    h.release();
    // Ten milliseconds in, the dictated text is on the clipboard and the session still counts as
    // inserting. A row written now would come before the user's content has been restored.
    h.wait(milliseconds(10));
    EXPECT_TRUE(h.state().is<SessionState::Inserting>()) << caseName(h.state());
    EXPECT_TRUE(h.history->drafts.empty());
    EXPECT_EQ(clipboard.string(), "Cleaned: hello there this is a test.");
    h.wait(seconds(1));
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    EXPECT_EQ(h.history->drafts.size(), 1u);
    // Compares the full contents, so the user's item must be back and nothing of the dictation may
    // be left beside it.
    EXPECT_EQ(clipboard.contents(), std::vector<platform::PasteboardItem>{own});
}

// A dictation into a password field is not typed; it goes to the clipboard
// as a secret that is taken off again, and neither the row held before
// delivery nor the history row keeps its text: only that it went to one.
TEST(SessionInsertion, TextForAPasswordFieldIsCopiedAsASecretAndNeverKeptInTheHistory) {
    // The real copy-only inserter is used with the harness's clock, so that the removal of the
    // secret can be reached by moving time.
    platform::FakePasteboard clipboard;
    SessionHarness h(false, nullptr, nullptr, nullptr, [&clipboard](ManualScheduler& scheduler) {
        return std::make_shared<CopyOnlyInserter>(clipboard, scheduler.main(), InsertionStrategy::copyOnly,
                                                  &scheduler.continuousClock());
    });
    h.desktop->secure.focusedFieldIsSecure = true;
    h.paste->error = InsertionError::blocked(BlockedInsertionReason::secureTextField());
    h.hold();
    h.release();
    const auto* blocked = h.state().getIf<SessionState::BlockedInsertion>();
    ASSERT_TRUE(blocked) << caseName(h.state());
    EXPECT_TRUE(blocked->reason.is<BlockedInsertionReason::SecureTextField>());

    // Two rows are involved: the one held before delivery and the one written after it. Both go
    // through the loop, since text kept in either would remain in the store.
    ASSERT_EQ(h.history->held.size(), 1u);
    ASSERT_EQ(h.history->drafts.size(), 1u);
    for (const DictationDraft& row : {h.history->held[0], h.history->drafts[0]}) {
        EXPECT_EQ(row.rawTranscript, "");
        EXPECT_EQ(row.cleanedText, "");
        EXPECT_EQ(row.insertedText, "");
        // With the texts gone, the reason and the target are what is left to say what became of
        // the dictation.
        EXPECT_EQ(row.rejectionReason, "secureTextField");
        EXPECT_EQ(row.targetBundleIdentifier, "org.example.Editor");
    }
    EXPECT_EQ(h.history->drafts[0].insertionStrategy, "copyOnly");

    platform::PasteboardItem secret;
    secret.set(std::string(platform::Pasteboard::plainTextType), "Cleaned: hello there this is a test.");
    // The mark by which clipboard managers recognise a secret. The comparison below takes in the
    // whole clipboard, so a missing mark fails as surely as wrong text.
    secret.set("x-kde-passwordManagerHint", "secret");
    EXPECT_EQ(clipboard.contents(), std::vector<platform::PasteboardItem>{secret});
    h.wait(CopyOnlyInserter::secretLifetime - seconds(1));
    EXPECT_TRUE(h.state().is<SessionState::BlockedInsertion>()) << caseName(h.state());
    // Once the secret is off the clipboard, the pill no longer offers Paste.
    h.wait(seconds(2));
    EXPECT_TRUE(clipboard.contents().empty());
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    EXPECT_EQ(h.pill->calls.back(), "dismiss");
}

// Text kept out of an application the user barred (or out of everything, in
// copy-only mode) is ordinary copied text, whoever copies it: no secret mark
// for clipboard managers, and still there to paste long after a secret
// would have been taken off.
TEST(SessionInsertion, TextCopiedInsteadOfTypedStaysOnTheClipboardUnmarked) {
    // Three different rules lead to a copy: the personal data, the stored table and the mode for
    // everything. The first two give the same reason with the application's identifier; the mode
    // has a reason of its own.
    struct Case {
        const char* name;
        bool personalDataBlocks;
        const char* overrides;
        bool copyOnlyMode;
        BlockedInsertionReason reason;
    };
    const Case cases[] = {
        {"style blocks insertion", true, "org.example.Editor=paste", false,
         BlockedInsertionReason::appOnDenyList("org.example.Editor")},
        {"copy-only application", false, "org.example.Editor=copyOnly", false,
         BlockedInsertionReason::appOnDenyList("org.example.Editor")},
        {"copy-only mode", false, "", true, BlockedInsertionReason::copyOnlyMode()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FakePasteboard clipboard;
        SessionHarness h(false, nullptr, nullptr, nullptr, [&clipboard](ManualScheduler& scheduler) {
            return std::make_shared<CopyOnlyInserter>(clipboard, scheduler.main(), InsertionStrategy::copyOnly,
                                                      &scheduler.continuousClock());
        });
        h.personalization->blocks = c.personalDataBlocks;
        h.settings.insertionOverrides = c.overrides;
        h.settings.copyOnlyMode = c.copyOnlyMode;
        h.hold();
        h.release();
        const auto* blocked = h.state().getIf<SessionState::BlockedInsertion>();
        ASSERT_TRUE(blocked) << caseName(h.state());
        EXPECT_EQ(blocked->reason, c.reason);
        EXPECT_THAT(h.paste->texts, IsEmpty());
        EXPECT_THAT(h.typed->texts, IsEmpty());

        platform::PasteboardItem plain;
        plain.set(std::string(platform::Pasteboard::plainTextType), "Cleaned: hello there this is a test.");
        EXPECT_EQ(clipboard.contents(), std::vector<platform::PasteboardItem>{plain});
        // Five seconds past the lifetime of a secret, when the password text of the test above
        // would be gone, this text and the pill's offer to paste it are both still there.
        h.wait(CopyOnlyInserter::secretLifetime + seconds(5));
        EXPECT_EQ(clipboard.contents(), std::vector<platform::PasteboardItem>{plain});
        EXPECT_TRUE(h.state().is<SessionState::BlockedInsertion>()) << caseName(h.state());
    }
}

TEST(SessionInsertion, AHungInserterIsStoppedAtFiveSecondsAndTheTextCopied) {
    SessionHarness h;
    h.paste->hang = Hang::untilCancelled;
    h.hold();
    h.release();
    h.wait(seconds(5));
    ASSERT_TRUE(h.state().is<SessionState::BlockedInsertion>()) << caseName(h.state());
    // The hung inserter is told to stop before its text is copied instead, so it cannot come back
    // and type the same words later.
    EXPECT_TRUE(h.paste->sawCancellation);
    EXPECT_EQ(h.state().getIf<SessionState::BlockedInsertion>()->reason, BlockedInsertionReason::noStrategyAvailable());
    EXPECT_EQ(h.copy->texts.back(), "Cleaned: hello there this is a test.");
    EXPECT_EQ(h.history->drafts.at(0).insertionStrategy, "copyOnly");
}

// An application whose style blocks insertion (a password manager) is never
// typed into, even when the stored table names a strategy for it.
TEST(SessionInsertion, ATargetThatBlocksInsertionGetsThePasteboardWhateverTheTableSays) {
    // Both inserting roads must stay empty here, not just the paste road that the table names; the
    // history row then records the copy.
    SessionHarness h;
    h.settings.insertionOverrides = "org.example.Editor=paste";
    h.personalization->blocks = true;
    h.hold();
    h.release();
    EXPECT_THAT(h.paste->texts, IsEmpty());
    EXPECT_THAT(h.typed->texts, IsEmpty());
    ASSERT_FALSE(h.copy->texts.empty());
    EXPECT_EQ(h.copy->texts.back(), "Cleaned: hello there this is a test.");
    EXPECT_EQ(h.history->drafts.at(0).insertionStrategy, "copyOnly");
}

// Whoever hears of the landed words (the insights, the learning) finds the
// session already done.
TEST(SessionInsertion, LandedWordsAreToldOnceTheDictationIsDone) {
    SessionHarness h;
    std::vector<std::string> statesSeen;
    // A plain pointer on purpose: the callback is stored in the coordinator, and a shared pointer
    // captured in it would make the coordinator keep itself alive.
    DictationSessionCoordinator* coordinator = h.coordinator.get();
    h.coordinator->onWordsLanded = [&statesSeen, coordinator](const std::string&, InsertionStrategy,
                                                              const std::optional<std::string>& app) {
        // Notes the state at the very moment of the call, together with the application. Looking
        // after the run would show "done" in any case and prove nothing about the order.
        statesSeen.push_back(std::string(caseName(coordinator->sessionState())) + " " + app.value_or("none"));
    };
    h.hold();
    h.release();
    EXPECT_THAT(statesSeen, ElementsAre("done org.example.Editor"));
}

TEST(SessionInsertion, NothingMeaningfulLeftEndsWithoutInserting) {
    SessionHarness h;
    // The clean-up leaves punctuation and spaces. That is not an empty string, yet it holds no
    // words, and the session ends idle instead of in an error or with stray marks in the user's
    // text.
    h.cleanup->clean = [](const std::string&) { return std::string(" ., "); };
    h.hold();
    h.release();
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    EXPECT_THAT(h.paste->texts, IsEmpty());
    EXPECT_TRUE(contains(h.messages(), "nothing to insert: the dictation cleaned up to nothing"));
}

TEST(SessionInsertion, OutsideASessionTheChainAnswersWhetherItTyped) {
    SessionHarness h;
    // There is no session here, so the task is started directly on the main strand and its answer
    // read from the handle: true when the text was inserted.
    auto handle = spawn(h.scheduler.main(), h.coordinator->insertThroughChain("hi"));
    h.scheduler.runUntilIdle();
    EXPECT_EQ(handle.finishedValue(), std::optional<bool>(true));
    h.settings.copyOnlyMode = true;
    // False does not mean that the text was lost. In copy-only mode it means that nothing was
    // typed into the target.
    auto copied = spawn(h.scheduler.main(), h.coordinator->insertThroughChain("hi"));
    h.scheduler.runUntilIdle();
    EXPECT_EQ(copied.finishedValue(), std::optional<bool>(false));
    h.settings.copyOnlyMode = false;
    h.paste->hang = Hang::untilCancelled;
    auto hung = spawn(h.scheduler.main(), h.coordinator->insertThroughChain("hi"));
    // The five-second limit of the inserter applies outside a session as well, so a hung road
    // gives an answer and is told to stop.
    h.wait(seconds(5));
    EXPECT_EQ(hung.finishedValue(), std::optional<bool>(false));
    EXPECT_TRUE(h.paste->sawCancellation);
}

TEST(SessionPillAction, GivingUpOnASlowFinishKeepsTheWordsHeardSoFar) {
    SessionHarness h;
    h.speech->finishHang = Hang::untilCancelled;
    h.hold();
    // The words are settled while the key is still held. They are what remains when the engine's
    // final answer is given up, since that answer does not come.
    h.speech->say("see you at five", false);
    h.scheduler.runUntilIdle();
    h.release();
    h.wait(seconds(3));
    ASSERT_EQ(h.coordinator->progressHint(), PillProgressHint::verySlow);
    h.coordinator->performPillAction();
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    // The rescued words still go through the clean-up, as the mark in front of them shows, and
    // then the usual road.
    EXPECT_EQ(h.paste->texts.at(0), "Cleaned: see you at five.");
}

// With nothing heard there is nothing to insert: the action cancels as
// Escape does, and nothing of the session comes late.
TEST(SessionPillAction, GivingUpOnASlowFinishWithNothingHeardCancels) {
    SessionHarness h;
    h.speech->finishHang = Hang::untilCancelled;
    h.hold();
    h.release();
    h.wait(seconds(3));
    ASSERT_TRUE(h.state().is<SessionState::Transcribing>()) << caseName(h.state());
    h.coordinator->performPillAction();
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    // Goes beyond the 25 s limit that the abandoned finish was running against, so that a timeout
    // of the cancelled session would be noticed.
    h.wait(seconds(30));
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    EXPECT_TRUE(h.paste->texts.empty());
    EXPECT_TRUE(h.history->drafts.empty());
}

TEST(SessionPillAction, InRefiningTheRawTranscriptIsUsed) {
    SessionHarness h;
    h.cleanup->hang = Hang::untilCancelled;
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Refining>());
    // The same action that rescues heard words in transcribing gives up on the clean-up here, and
    // the delivered text is marked as raw.
    h.coordinator->performPillAction();
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    EXPECT_TRUE(h.state().getIf<SessionState::Done>()->wasRaw);
    EXPECT_EQ(h.paste->texts.size(), 1u);
}

TEST(SessionStaleEvents, AStageOfAnEarlierSessionCannotActOnTheNextOne) {
    SessionHarness h;
    h.cleanup->hang = Hang::untilCancelled;
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Refining>());
    h.coordinator->performPillAction(); // gives up on the clean-up
    h.scheduler.runUntilIdle();
    // Lets the delivered text leave the pill, so the second session starts from idle.
    h.wait(seconds(2));
    ASSERT_TRUE(h.state().is<SessionState::Idle>());
    h.cleanup->hang = Hang::no;
    h.hold();
    ASSERT_TRUE(h.state().is<SessionState::Listening>());
    // The first session's clean-up had a limit of 8 s. Thirty seconds into the second session that
    // limit has long passed, and a timer still bound to the coordinator instead of to its own
    // session would throw this one out of listening.
    h.wait(seconds(30));
    EXPECT_TRUE(h.state().is<SessionState::Listening>()) << caseName(h.state());
}

// Each stage's tasks hold the coordinator weakly: letting it go frees it at
// once whatever stage waits, and the stage, answered later, acts on nothing.
TEST(SessionLifetime, ALetGoCoordinatorIsFreedWhileAStageWaitsAndTheStageActsOnNothing) {
    // `reach` leaves the session waiting in a given stage. The rows take in both ways of
    // listening, since a hands-free session is begun by the control and not by a key.
    struct Row {
        const char* name;
        std::function<void(SessionHarness&)> reach;
    };
    const std::vector<Row> rows = {
        {"armed", [](SessionHarness& h) { h.press(); }},
        {"listening", [](SessionHarness& h) { h.hold(); }},
        {"hands free",
         [](SessionHarness& h) {
             h.coordinator->startHandsFreeSession();
             h.scheduler.runUntilIdle();
         }},
        {"transcribing",
         [](SessionHarness& h) {
             h.speech->finishHang = Hang::untilCancelled;
             h.hold();
             h.release();
         }},
        {"refining",
         [](SessionHarness& h) {
             h.cleanup->hang = Hang::untilCancelled;
             h.hold();
             h.release();
         }},
        {"inserting",
         [](SessionHarness& h) {
             h.paste->hang = Hang::untilCancelled;
             h.hold();
             h.release();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness h;
        row.reach(h);
        ASSERT_FALSE(h.state().is<SessionState::Idle>());
        const std::size_t pasted = h.paste->texts.size();
        const std::size_t sounds = h.sounds->played.size();
        // Taken before the harness lets go of its pointer. If a waiting task held a strong one,
        // the coordinator would live on and this would not expire.
        std::weak_ptr<DictationSessionCoordinator> weak = h.coordinator;
        h.coordinator.reset();
        h.scheduler.runUntilIdle();
        EXPECT_TRUE(weak.expired());
        // Late answers from the engine and the capture, and then two hours of timers, all meet a
        // coordinator that is gone. The counts taken above must not move.
        h.speech->say("late words", false);
        h.capture->endStreams();
        h.wait(seconds(7200));
        EXPECT_EQ(h.paste->texts.size(), pasted);
        EXPECT_THAT(h.copy->texts, IsEmpty());
        EXPECT_THAT(h.history->drafts, IsEmpty());
        EXPECT_EQ(h.sounds->played.size(), sounds);
    }
}

// A text field the commands on the previous dictation work in.
struct CommandField final : PreviousDictationField {
    // Stands in for the target's text field. The fake inserters do not write here, so a test puts
    // the delivered text in itself and sets the caret before it speaks a command.
    std::string content;
    // The selection is the stretch from selStart of selLength units; a length of 0 is a caret. The
    // methods below check no bounds, so a test has to keep the range inside the content.
    std::size_t selStart = 0, selLength = 0;
    std::optional<FieldRange> selectedRange() override { return FieldRange::units(selStart, selLength); }
    std::optional<std::string> text(FieldRange r) override { return content.substr(r.location, r.length); }
    bool select(FieldRange r) override {
        selStart = r.location;
        selLength = r.length;
        return true;
    }
    // Moves the start back and leaves the end where it was: from a caret at 10, a count of 4 gives
    // start 6 and length 4. The count must not exceed selStart, because the values are unsigned
    // and would wrap.
    Task<bool> selectBackward(long count) override {
        selStart -= static_cast<std::size_t>(count);
        selLength += static_cast<std::size_t>(count);
        co_return true;
    }
    Task<std::optional<std::string>> readSelection() override { co_return content.substr(selStart, selLength); }
    // The caret ends up behind the selected text, not in front of it.
    Task<void> collapseSelection() override {
        selStart += selLength;
        selLength = 0;
        co_return;
    }
    // Replaces the selection, or inserts at the caret when nothing is selected, and leaves the
    // caret after the new text as typing would.
    Task<bool> insert(std::string t) override {
        content.replace(selStart, selLength, t);
        selStart += t.size();
        selLength = 0;
        co_return true;
    }
    Task<bool> deleteSelection() override {
        content.erase(selStart, selLength);
        selLength = 0;
        co_return true;
    }
};

TEST(SessionCommands, DeleteThatRemovesThePreviousDictation) {
    SessionHarness h;
    CommandField field;
    h.coordinator->setPreviousDictationField(&field);
    auto told = SessionCallbackRecord::installOn(*h.coordinator);
    h.hold();
    h.release();
    h.wait(seconds(2));
    const std::string first = h.paste->texts.at(0);
    // Text in front of the dictation shows that the command removes the dictated part and no more;
    // the caret stands at the end, where a real insertion would have left it.
    field.content = "Earlier text. " + first;
    field.selStart = field.content.size();

    // The capital letter and the full stop are part of the test: a recogniser that punctuates must
    // not turn the command into ordinary words.
    h.speech->result.text = "Delete that.";
    h.hold();
    h.release();
    EXPECT_EQ(field.content, "Earlier text. ");
    EXPECT_EQ(told->standaloneCommands, 1);
    // Still the one text of the first dictation, and one history row below: the command's own
    // words are neither inserted nor recorded.
    EXPECT_EQ(h.paste->texts.size(), 1u);
    EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
    ASSERT_FALSE(h.pill->notices.empty());
    EXPECT_EQ(h.pill->notices.back().symbol, "text.cursor");
    EXPECT_TRUE(contains(h.messages(), "standalone command deleteThat: done"));
    EXPECT_EQ(h.history->drafts.size(), 1u);
}

// A command acts only on a fresh dictation in the same application, and never
// in a field that must not be touched; a stale one is dictated as words.
TEST(SessionCommands, DeleteThatActsOnlyOnAFreshDictationInAFieldItMayTouch) {
    // `content` is null where the field must stay as it was, `pasted` counts the first dictation
    // too, and `notice` is empty where the words are dictated and not treated as a command.
    struct Row {
        const char* name;
        Duration age;
        const char* commandApp;
        const char* overrides;
        int callbacks;
        const char* content;
        std::size_t pasted;
        std::optional<std::string> notice;
    };
    // Two different refusals: an old dictation or another application turns "delete that" into
    // dictated words, so 2 texts are pasted. A copy-only application keeps it a command but turns
    // it down with a notice, so the count stays at 1 and nothing is copied either.
    const Row rows[] = {
        {"fresh, same app", seconds(2), "org.example.Editor", "", 1, "Earlier text. ", 1, "Deleted."},
        {"121 seconds old", seconds(121), "org.example.Editor", "", 0, nullptr, 2, std::nullopt},
        {"another app", seconds(2), "org.example.Other", "", 0, nullptr, 2, std::nullopt},
        {"copy-only app", seconds(2), "org.example.Editor", "org.example.Editor=copyOnly", 0, nullptr, 1,
         "Not available in this field."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness h;
        CommandField field;
        h.coordinator->setPreviousDictationField(&field);
        auto told = SessionCallbackRecord::installOn(*h.coordinator);
        h.hold();
        h.release();
        h.wait(row.age);
        const std::string before = "Earlier text. " + h.paste->texts.at(0);
        field.content = before;
        field.selStart = field.content.size();
        // Changed after the first dictation was delivered, so the command meets a target or a
        // table that differs from the one the text went into.
        h.frontmost->identifier = std::string(row.commandApp);
        h.settings.insertionOverrides = std::string(row.overrides);
        const std::size_t noticesBefore = h.pill->notices.size();

        h.speech->result.text = "delete that";
        h.hold();
        h.release();
        EXPECT_EQ(told->standaloneCommands, row.callbacks);
        EXPECT_EQ(field.content, row.content ? std::string(row.content) : before);
        EXPECT_EQ(h.paste->texts.size(), row.pasted);
        EXPECT_THAT(h.copy->texts, IsEmpty());
        if (row.notice) {
            EXPECT_TRUE(h.state().is<SessionState::Idle>()) << caseName(h.state());
            ASSERT_GT(h.pill->notices.size(), noticesBefore);
            EXPECT_EQ(h.pill->notices.back().text, *row.notice);
            EXPECT_THAT(h.pill->announcements, Contains(*row.notice));
        } else {
            EXPECT_EQ(h.pill->notices.size(), noticesBefore);
        }
    }
}

// Taking back a replacement edit by voice made tells who learned from it, by
// a spoken undo as by the edit chord's; other changes tell no one.
TEST(SessionCommands, TakingBackAReplacementTellsItsTwoTexts) {
    // `spoken` chooses between the dictated "undo" and the call the chord makes, and `undone` is
    // how many replacements the listener should hear of.
    struct Row {
        const char* name;
        bool spoken;
        SelectionChange::Kind kind;
        std::size_t undone;
    };
    const Row rows[] = {
        {"spoken undo of a replacement", true, SelectionChange::Kind::replacement, 1},
        {"chord undo of a replacement", false, SelectionChange::Kind::replacement, 1},
        {"spoken undo of a command", true, SelectionChange::Kind::command, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness h;
        CommandField field;
        h.coordinator->setPreviousDictationField(&field);
        auto told = SessionCallbackRecord::installOn(*h.coordinator);
        h.hold();
        h.release();
        field.content = "call me john";
        // The selection covers "john": it starts at 8, behind "call me ", and is 4 long. Undoing
        // the change has to find the new text there and put "jon" in its place.
        field.selStart = 8;
        field.selLength = 4;
        // Taken from the harness's clock, so that the change counts as fresh; the computer's real
        // time would have nothing to do with the time the session sees.
        const Date now = Date::fromUnixSeconds(
            std::chrono::duration<double>(h.scheduler.wallClock().now().time_since_epoch()).count());
        h.coordinator->rememberSelectionChange(
            SelectionChange{"jon", "john", std::string("org.example.Editor"), now, row.kind});

        if (row.spoken) {
            h.speech->result.text = "undo";
            h.hold();
            h.release();
        } else {
            // The chord has no dictation around it, so the task is run to its end here and its
            // outcome checked directly.
            const PreviousDictationOutcome outcome = testing::runToEnd(h.scheduler, h.coordinator->undoLastChange());
            EXPECT_TRUE(outcome.is<PreviousDictationOutcome::Done>()) << caseName(outcome);
        }
        EXPECT_EQ(field.content, "call me jon");
        EXPECT_EQ(told->standaloneCommands, 1);
        if (row.undone) {
            // The pair gives the old text first and the new one second, in the order in which the
            // change was remembered.
            EXPECT_THAT(told->undoneReplacements, ElementsAre(std::pair<std::string, std::string>{"jon", "john"}));
        } else {
            EXPECT_THAT(told->undoneReplacements, IsEmpty());
        }
    }
}

TEST(SessionCapture, AMissingMicrophonePermissionEndsInItsOwnError) {
    SessionHarness h;
    h.capture->prepareFailure = AudioCaptureFailure::permissionDenied();
    h.hold();
    ASSERT_TRUE(h.state().is<SessionState::Error>()) << caseName(h.state());
    // A refused permission has an error of its own, apart from the one for a microphone that is
    // not available, and the pill's action depends on telling them apart.
    EXPECT_EQ(h.state().getIf<SessionState::Error>()->error, SessionError::microphonePermissionDenied());
    EXPECT_TRUE(contains(h.messages(), "session failed: microphonePermissionDenied"));
}

TEST(SessionCapture, ANewSpeechEngineGetsCapturePreparedForItsFormat) {
    SessionHarness h;
    h.hold();
    h.release();
    h.wait(seconds(2));
    EXPECT_TRUE(h.coordinator->isCapturePrepared());
    const auto prepares = std::count(h.capture->calls.begin(), h.capture->calls.end(), "prepare");
    // The capture was prepared for the old engine's format, so the swap makes that preparation
    // void at once. The next hold prepares again, once, before it listens.
    h.coordinator->setSpeechEngine(
        std::make_shared<FakeSpeechEngine>(h.scheduler.main(), h.scheduler.continuousClock()));
    EXPECT_FALSE(h.coordinator->isCapturePrepared());
    h.hold();
    EXPECT_EQ(std::count(h.capture->calls.begin(), h.capture->calls.end(), "prepare"), prepares + 1);
}

// Three outcomes of the same dictation: no row at all, a row without its texts that still says how
// the text was inserted, and a write that fails.
TEST(SessionHistory, RetentionDecidesWhatIsWritten) {
    {
        SessionHarness h;
        h.settings.retentionPreset = RetentionPreset::off;
        h.hold();
        h.release();
        EXPECT_THAT(h.history->drafts, IsEmpty());
    }
    {
        SessionHarness h;
        h.settings.retentionPreset = RetentionPreset::statsOnly;
        h.hold();
        h.release();
        ASSERT_EQ(h.history->drafts.size(), 1u);
        EXPECT_EQ(h.history->drafts[0].rawTranscript, "");
        EXPECT_EQ(h.history->drafts[0].insertedText, "");
        EXPECT_EQ(h.history->drafts[0].insertionStrategy, "paste");
    }
    {
        SessionHarness h;
        h.history->failure = AnyError(SessionError::cancelled());
        h.hold();
        h.release();
        // A row that could not be written must not set off the rebuild that follows a written one;
        // the main road above counts 1 there.
        EXPECT_EQ(h.history->rebuilds, 0);
        EXPECT_TRUE(contains(h.logs->messages("Coordinator"), "could not write the history row, code 6"));
    }
    {
        // A full disk: the engine's own code is logged, not only the kind.
        SessionHarness h;
        // The failure carries a kind and the code and message of SQLite itself. Two lines are
        // expected, one with the code of the error and one with SQLite's own, so that the log
        // shows the actual cause and says that the row is kept for the next save.
        h.history->failure =
            AnyError(ModelError{ModelError::Kind::saveFailed, "SQLite", 13, "database or disk is full"});
        h.hold();
        h.release();
        EXPECT_TRUE(contains(h.logs->messages("Coordinator"), "could not write the history row, code 3"));
        EXPECT_TRUE(contains(h.logs->messages("Coordinator"),
                             "the history row is kept for the next save; SQLite code 13: database or disk is full"));
    }
}

} // namespace
} // namespace quillotte
