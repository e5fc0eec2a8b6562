/*
 * Drives the recording controller through whole takes, on a scheduler that runs only when the test
 * says so. A press starts a take or stops it; the recorder's result then settles the session's
 * mark and peak, and the take goes to the store and the written list. Because nothing queued moves
 * between runs of the scheduler, the tests can look at the states in between, such as a take that
 * is stopped but not yet read. The last tests cover the stop signal alone, in each order of
 * stopping, waiting and cancelling.
 */
#include "DictationUI/Teach/TeachRecordingController.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/tests/Teach/TeachFakes.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <thread>

namespace quillotte {
namespace {

using Key = TeachStrings::Key;
using Phase = TeachSessionPhase;

// For n = 3 the ids are s0, s1 and s2, and the texts run from "Sentence number 0." to "Sentence
// number 2.". The ids return in the audio file names, so s0 is stored as s0.opus.
std::vector<VoiceSentence> sentences(int n) {
    std::vector<VoiceSentence> list;
    for (int i = 0; i < n; ++i)
        list.push_back({"s" + std::to_string(i), "Sentence number " + std::to_string(i) + ".", {}, {}, {}, false});
    return list;
}

// Joins a real session and controller to the fake recorder and store. The clock is fixed, so the
// recorded date can be compared exactly.
struct ControllerFixture {
    ManualScheduler scheduler;
    std::shared_ptr<TeachSession> session;
    std::shared_ptr<testing::FakeTaking> recorder = std::make_shared<testing::FakeTaking>();
    std::shared_ptr<testing::MemoryTakeStore> store = std::make_shared<testing::MemoryTakeStore>();
    std::shared_ptr<TeachRecordingController> controller;
    // Counts the calls to the callback given to the controller.
    int ticks = 0;

    explicit ControllerFixture(int count = 3, bool hearsFirst = false, TeachSet set = TeachSet::shortSet()) {
        session = std::make_shared<TeachSession>(sentences(count), 0, hearsFirst);
        controller = TeachRecordingController::make(
            session, set, recorder, store, {scheduler.main(), [] { return Date{800'000'000}; }}, [this] { ++ticks; });
    }
    ~ControllerFixture() {
        // Let every take end, so no task outlives the test.
        if (controller->isRecording()) spawnDetached(scheduler.main(), controller->stopSignal.get()->stop());
        // The stop spawned above is only queued and needs this run to take effect. The
        // destructor's body comes before the members are destroyed, so the scheduler, recorder and
        // store are still there while the take ends.
        scheduler.runUntilIdle();
    }
    // Runs everything the press sets off. The press that stops a take therefore also carries it
    // through its result and the store; a test that wants the state before that calls
    // primaryAction itself.
    void press() {
        controller->primaryAction();
        scheduler.runUntilIdle();
    }
    // Needs a recording in progress, since the fake clears its callback when the take ends.
    void level(double v) {
        recorder->onLevel(v);
        scheduler.runUntilIdle();
    }
    std::string title() const { return controller->recordButtonTitle(); }
};

// Follows one take through its three stages: recording, stopped but still being read, and settled.
// The peak shows the change of source: 0.6 from the live readings at first, then 0.8 from the
// recorder's result.
TEST(TeachRecordingController, ATakeRecordsListensAndIsKeptWithTheRecordersPeak) {
    ControllerFixture f;
    EXPECT_EQ(f.title(), "Record");
    f.press();
    ASSERT_TRUE(f.recorder->isRecording);
    EXPECT_TRUE(f.controller->isRecording());
    EXPECT_EQ(f.session->phase.get(), Phase::recording);
    EXPECT_EQ(f.session->guideExpression(), GuideExpression::listening);
    EXPECT_EQ(f.title(), "Finish the take");
    EXPECT_EQ(f.recorder->locations.at(0), std::filesystem::path("/voice/short/s0.opus"));

    // Readings come from the recorder's thread and reach the meter on the main thread.
    std::thread audio([&] {
        f.recorder->onLevel(0.3);
        f.recorder->onLevel(0.6);
        f.recorder->onLevel(0.2);
    });
    audio.join();
    EXPECT_EQ(f.controller->meterLevel.get(), 0) << "nothing runs before the main thread does";
    f.scheduler.runUntilIdle();
    // The meter shows the latest reading, not the loudest. The 0.6 before it returns below as the
    // provisional peak.
    EXPECT_EQ(f.controller->meterLevel.get(), 0.2);

    // Called without running the scheduler, so the checks up to the next run see the take after
    // its stop and before its result.
    f.controller->primaryAction();
    // Stopped with the microphone open: kept at once, with the loudest reading.
    EXPECT_FALSE(f.controller->isRecording());
    EXPECT_EQ(f.controller->meterLevel.get(), 0);
    EXPECT_TRUE(f.controller->isBeingRead.get());
    EXPECT_EQ(f.session->outcomes.get().at(0), TeachOutcome::kept);
    EXPECT_EQ(f.session->peaks.get().at(0), 0.6);
    EXPECT_EQ(f.title(), "Record again");
    f.scheduler.runUntilIdle();

    EXPECT_FALSE(f.controller->isBeingRead.get());
    EXPECT_EQ(f.session->peaks.get().at(0), 0.8);
    ASSERT_EQ(f.controller->written.get().size(), 1u);
    const TeachTake& take = f.controller->written.get()[0];
    EXPECT_EQ(take.sentenceID, "s0");
    EXPECT_EQ(take.level, 0);
    EXPECT_EQ(take.outcome, TeachOutcome::kept);
    EXPECT_EQ(take.hypothesis, "the quick brown fox");
    EXPECT_EQ(take.peakLevel, 0.8);
    EXPECT_EQ(take.recordedAt, Date{800'000'000});
    EXPECT_EQ(take.audioFileName, std::optional<std::string>("s0.opus"));
    EXPECT_FALSE(take.measuredFromTheClock.has_value());
    EXPECT_EQ(f.store->takes["short"].size(), 1u);
    EXPECT_FALSE(f.controller->message.get());
}

// The gate in the fake holds the hearing open, so the second press falls between the start and the
// recording. It must neither stop the start nor begin another one.
TEST(TeachRecordingController, HearingFirstShowsHearingAndRefusesASecondPress) {
    ControllerFixture f(3, true, TeachSet::level(7));
    f.recorder->holdsHearing = true;
    EXPECT_FALSE(f.controller->hearingLine());
    f.press();
    EXPECT_EQ(f.session->phase.get(), Phase::hearing);
    EXPECT_EQ(f.recorder->heard, std::vector<std::string>{"Sentence number 0."});
    // Nothing records while the sentence is read out: the button keeps its
    // title and the line under it says what is happening.
    EXPECT_TRUE(f.controller->isStarting.get());
    EXPECT_EQ(f.title(), "Record");
    EXPECT_EQ(f.controller->hearingLine(), TeachStrings::text(Key::sessionHearing));
    const int before = f.ticks;
    f.press();
    // The refused press still reaches the callback, exactly once.
    EXPECT_EQ(f.ticks, before + 1);
    EXPECT_FALSE(f.recorder->isRecording);
    EXPECT_EQ(f.recorder->heard.size(), 1u) << "the spoken sentence is not interrupted";

    // Ends the hearing; the same start then goes on to record with no further press.
    f.recorder->openHearing();
    f.scheduler.runUntilIdle();
    EXPECT_TRUE(f.recorder->isRecording);
    EXPECT_EQ(f.session->phase.get(), Phase::recording);
    EXPECT_EQ(f.title(), "Finish the take");
    EXPECT_FALSE(f.controller->hearingLine());
    EXPECT_EQ(f.controller->meterLevel.get(), 0);
    f.level(0.5);
    EXPECT_EQ(f.controller->meterLevel.get(), 0.5) << "the meter follows the microphone from its first reading";
    f.press();
    ASSERT_EQ(f.controller->written.get().size(), 1u);
    // The level comes from the set, here 7; the short set in the test above gives 0.
    EXPECT_EQ(f.controller->written.get()[0].level, 7);
}

// No reading is sent before the stop, so there is nothing yet to show as kept. The title has to
// wait for the recorder's answer, and this error then returns the session to ready without a
// message, a mark or a stored take.
TEST(TeachRecordingController, AStopBeforeTheMicrophoneOpensKeepsTheFinishTitleUntilTheTakeEnds) {
    ControllerFixture f;
    f.recorder->outcomes.push_back(tl::unexpected(AnyError(TeachRecorderError::stoppedBeforeTheMicrophoneOpened)));
    f.press();
    f.controller->primaryAction();
    EXPECT_EQ(f.title(), "Finish the take");
    f.scheduler.runUntilIdle();
    EXPECT_FALSE(f.controller->isRecording());
    EXPECT_EQ(f.session->phase.get(), Phase::ready);
    EXPECT_FALSE(f.controller->message.get());
    EXPECT_TRUE(f.controller->written.get().empty());
    EXPECT_TRUE(f.session->outcomes.get().empty());
}

// Traces the peak of one sentence over two takes: 0.8 from the first, 0.9 while the second is
// being read, and 0.8 again when the second fails. The provisional mark must not wipe out the
// earlier one for good, and the failed take adds nothing to the written list.
TEST(TeachRecordingController, AFailedReTakePutsTheEarlierTakeBack) {
    ControllerFixture f;
    f.press();
    f.level(0.4);
    f.press();
    ASSERT_EQ(f.session->peaks.get().at(0), 0.8);

    f.recorder->outcomes.push_back(tl::unexpected(AnyError(TeachRecorderError::couldNotWriteTheFile)));
    f.press();
    f.level(0.9);
    f.controller->primaryAction();
    EXPECT_EQ(f.session->peaks.get().at(0), 0.9) << "shown as kept while it is read";
    f.scheduler.runUntilIdle();
    EXPECT_EQ(f.session->outcomes.get().at(0), TeachOutcome::kept);
    EXPECT_EQ(f.session->peaks.get().at(0), 0.8);
    EXPECT_EQ(f.controller->message.get(), std::optional<std::string>("That take did not record. Try it once more."));
    EXPECT_EQ(f.controller->written.get().size(), 1u);

    // A sentence never taken loses its kept mark when its first take fails.
    f.session->advance();
    // The session now stands at index 1, which has no earlier take to go back to. The marks must
    // therefore be absent, not merely reset.
    f.recorder->outcomes.push_back(tl::unexpected(AnyError(TeachRecorderError::engineUnavailable)));
    f.press();
    EXPECT_FALSE(f.controller->message.get()) << "a start clears the message";
    f.level(0.5);
    f.press();
    EXPECT_FALSE(f.session->outcomes.get().contains(1));
    EXPECT_FALSE(f.session->peaks.get().contains(1));
    EXPECT_EQ(f.session->phase.get(), Phase::ready);
}

// The stop goes straight to the signal, past primaryAction, so the controller learns of the end
// from the result alone. It must still reach the same kept state and store the take.
TEST(TeachRecordingController, TheRecorderEndingATakeByItselfSettlesIt) {
    ControllerFixture f;
    f.press();
    f.level(0.3);
    spawnDetached(f.scheduler.main(),
                  f.controller->stopSignal.get()->stop()); // the recorder's own time limit, no press
    f.scheduler.runUntilIdle();
    EXPECT_FALSE(f.controller->isRecording());
    EXPECT_EQ(f.session->phase.get(), Phase::kept);
    EXPECT_EQ(f.session->peaks.get().at(0), 0.8);
    EXPECT_EQ(f.controller->written.get().size(), 1u);
}

// A recorder that is still transcribing after the first take's stop: that
// result arrives only when the test lets it.
struct SlowTaking final : TeachTaking {
    // Once finished it stays finished, and the wait on it is for the first take only, so a second
    // take returns as soon as it is stopped.
    AsyncStream<int>::Parts done = AsyncStream<int>::make();
    int takes = 0;
    Task<void> hear(std::string, bool) override { co_return; }
    // Leaves out the audio location, so its results name no file even though the store offers one.
    Task<tl::expected<TeachTakeResult, AnyError>> record(VoiceSentence s, std::optional<std::filesystem::path>,
                                                         LevelCallback level, StopSignal stop) override {
        return run(this, std::move(s), std::move(level), std::move(stop));
    }
    static Task<tl::expected<TeachTakeResult, AnyError>> run(SlowTaking* self, VoiceSentence s, LevelCallback level,
                                                             StopSignal stop) {
        ++self->takes;
        // Sent at once, so that a stop finds the microphone open and the take counts as being
        // read.
        level(0.5);
        co_await stop();
        // Still 1 when the first take gets here, because the controller may not begin another
        // while this one is unread. The test checks that rule through the same counter.
        if (self->takes == 1) {
            std::optional<int> ignored = co_await self->done.stream.next();
            (void)ignored;
        }
        co_return TeachTakeResult{s.id, s.text, "heard", 0.7, 1, std::nullopt, false};
    }
};

// Presses start while the first take is still being read, in two variants. If the session stays on
// the sentence, the waiting start goes ahead once the result arrives; if the session has moved on,
// the start is dropped, so it does not record a sentence the user has left.
TEST(TeachRecordingController, TheNextStartWaitsForATakeBeingRead) {
    for (const bool sessionMovesOn : {false, true}) {
        SCOPED_TRACE(sessionMovesOn ? "the session moves on meanwhile" : "the session stays");
        ControllerFixture f;
        auto slow = std::make_shared<SlowTaking>();
        // Takes the place of the fixture's own controller, so the fixture's press and its clean-up
        // act on this one.
        f.controller = TeachRecordingController::make(f.session, TeachSet::shortSet(), slow, f.store,
                                                      {f.scheduler.main(), [] { return Date{}; }});
        f.press();
        f.press();
        EXPECT_TRUE(f.controller->isBeingRead.get());
        f.session->advance();
        f.press();
        EXPECT_EQ(f.session->phase.get(), Phase::reading);
        EXPECT_EQ(slow->takes, 1);
        // Moves from index 1 to 2 while the start for index 1 is waiting.
        if (sessionMovesOn) f.session->advance();
        // Lets the first take's result through, which is what the pending start waits for.
        slow->done.continuation.finish();
        f.scheduler.runUntilIdle();
        EXPECT_FALSE(f.controller->isStarting.get());
        if (sessionMovesOn) {
            EXPECT_EQ(slow->takes, 1) << "the start gave up";
            EXPECT_FALSE(f.controller->isRecording());
            continue;
        }
        EXPECT_EQ(slow->takes, 2);
        EXPECT_EQ(f.session->phase.get(), Phase::recording);
        f.press();
        ASSERT_EQ(f.controller->written.get().size(), 2u);
        // The second take belongs to index 1, the sentence shown when the start was pressed.
        EXPECT_EQ(f.controller->written.get()[1].sentenceIndex, 1);
        EXPECT_EQ(f.controller->written.get()[0].audioFileName, std::nullopt);
    }
}

// Ending while a take runs must not lose it: end() returns after the take has been stored, and
// from then on the controller refuses to start.
TEST(TeachRecordingController, EndStoresTheRunningTakeAndRefusesLaterStarts) {
    ControllerFixture f;
    f.press();
    f.level(0.4);
    bool ended = false;
    // The controller and the flag are passed as parameters because a coroutine keeps those in its
    // own frame. Captures would live in the lambda object, which is gone by the time the scheduler
    // resumes the task.
    spawnDetached(f.scheduler.main(), [](std::shared_ptr<TeachRecordingController> c, bool* done) -> Task<void> {
        co_await c->end();
        *done = true;
    }(f.controller, &ended));
    f.scheduler.runUntilIdle();
    EXPECT_TRUE(ended);
    EXPECT_EQ(f.controller->written.get().size(), 1u);
    f.press();
    EXPECT_FALSE(f.recorder->isRecording);
}

// Three cases. With two sentences, the first skip moves from index 0 to 1 and the second stays at
// 1, the last index, yet both are stored. A scene that went away counts as a skip: it moves on and
// shows no message. With no sentences, neither a skip nor a press does anything.
TEST(TeachRecordingController, SkipsAndASceneThatWentAwayStoreSkippedTakes) {
    ControllerFixture f(2);
    f.controller->skip();
    EXPECT_EQ(f.session->index.get(), 1);
    f.controller->skip();
    EXPECT_EQ(f.session->index.get(), 1);
    EXPECT_EQ(f.session->phase.get(), Phase::reading);
    ASSERT_EQ(f.controller->written.get().size(), 2u);
    EXPECT_EQ(f.controller->written.get()[1].outcome, TeachOutcome::skipped);
    EXPECT_EQ(f.controller->written.get()[1].hypothesis, "");
    EXPECT_EQ(f.controller->written.get()[1].reference, "Sentence number 1.");

    ControllerFixture g(2);
    g.recorder->outcomes.push_back(tl::unexpected(AnyError(TeachRecorderError::theSceneWentAway)));
    g.press();
    g.press();
    EXPECT_EQ(g.session->outcomes.get().at(0), TeachOutcome::skipped);
    EXPECT_EQ(g.session->index.get(), 1);
    EXPECT_FALSE(g.controller->message.get());
    ASSERT_EQ(g.controller->written.get().size(), 1u);
    EXPECT_EQ(g.controller->written.get()[0].outcome, TeachOutcome::skipped);

    ControllerFixture empty(0);
    empty.controller->skip();
    empty.press();
    EXPECT_TRUE(empty.controller->written.get().empty());
    EXPECT_FALSE(empty.recorder->isRecording);
}

// The recording itself worked and only the save failed. So the sentence keeps its mark in the
// session, while the written list, which holds stored takes, stays empty.
TEST(TeachRecordingController, AFailingStoreShowsTheMessageAndKeepsTheMark) {
    ControllerFixture f;
    f.store->failsSaves = true;
    f.press();
    f.level(0.4);
    f.press();
    EXPECT_TRUE(f.controller->written.get().empty());
    EXPECT_EQ(f.session->outcomes.get().at(0), TeachOutcome::kept);
    EXPECT_EQ(f.controller->message.get(), std::optional<std::string>(TeachStrings::text(Key::sessionFailed)));
}

// The count of returned waits tells the two orders apart. It reaches 2 through two waits begun
// after the early stop, stays at 2 while the late signal is unstopped, and becomes 3 after two
// stops, so the second stop wakes nobody again.
TEST(TeachStopSignal, StopsOnceWhetherBeforeOrAfterTheWait) {
    ManualScheduler scheduler;
    int returned = 0;
    auto waitOn = [](std::shared_ptr<TeachStopSignal> s, int* n) -> Task<void> {
        co_await s->wait();
        ++*n;
    };
    const auto early = TeachStopSignal::make();
    spawnDetached(scheduler.main(), early->stop());
    scheduler.runUntilIdle();
    spawnDetached(scheduler.main(), waitOn(early, &returned));
    scheduler.runUntilIdle();
    spawnDetached(scheduler.main(), waitOn(early, &returned));
    scheduler.runUntilIdle();
    EXPECT_EQ(returned, 2) << "a stop before the wait lets every later wait return";

    const auto late = TeachStopSignal::make();
    spawnDetached(scheduler.main(), waitOn(late, &returned));
    scheduler.runUntilIdle();
    EXPECT_EQ(returned, 2);
    spawnDetached(scheduler.main(), late->stop());
    spawnDetached(scheduler.main(), late->stop());
    scheduler.runUntilIdle();
    EXPECT_EQ(returned, 3) << "the waiter resumes once";
}

// Both tasks are queued before the scheduler runs, so neither has finished when the other is
// spawned. A stop that reached only a waiter already in place would leave the stop-first case
// hanging.
TEST(TeachStopSignal, AStopAndAWaitStartedTogetherEndTheWaitWhicheverRunsFirst) {
    for (const bool stopFirst : {true, false}) {
        SCOPED_TRACE(stopFirst ? "stop first" : "wait first");
        ManualScheduler scheduler;
        bool returned = false;
        auto waitOn = [](std::shared_ptr<TeachStopSignal> s, bool* done) -> Task<void> {
            co_await s->wait();
            *done = true;
        };
        const auto signal = TeachStopSignal::make();
        if (stopFirst) spawnDetached(scheduler.main(), signal->stop());
        spawnDetached(scheduler.main(), waitOn(signal, &returned));
        if (!stopFirst) spawnDetached(scheduler.main(), signal->stop());
        scheduler.runUntilIdle();
        EXPECT_TRUE(returned);
    }
}

// Cancelling makes wait() return normally: the line after it still runs and sets the flag. A
// caller therefore can't take the return of a wait as proof of a stop.
TEST(TeachStopSignal, ACancelledWaitEndsAndALaterStopFindsNoWaiter) {
    ManualScheduler scheduler;
    bool returned = false;
    auto waitOn = [](std::shared_ptr<TeachStopSignal> s, bool* done) -> Task<void> {
        co_await s->wait();
        *done = true;
    };
    const auto signal = TeachStopSignal::make();
    // Spawned with a handle, unlike the waits above, because the test has to cancel it.
    TaskHandle<void> watch = spawn(scheduler.main(), waitOn(signal, &returned));
    scheduler.runUntilIdle();
    EXPECT_FALSE(returned);
    watch.cancel();
    scheduler.runUntilIdle();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(watch.isFinished());
    // Nothing is checked after this stop; it only has to run to its end with the waiter already
    // gone.
    spawnDetached(scheduler.main(), signal->stop());
    scheduler.runUntilIdle();
}

} // namespace
} // namespace quillotte
