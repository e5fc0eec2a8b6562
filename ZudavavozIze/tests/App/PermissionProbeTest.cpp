/*
 * Drives PermissionProbe by hand against rights the tests set themselves, on a clock that moves
 * when a test advances it. The usual path is to set the fake rights, make the probe, then call a
 * request, refresh() or a poll and compare the published states. Polls run every 500 milliseconds
 * while a step is on screen or for a while after the user was sent to the system settings. The
 * last test swaps in a real reader thread and a microphone answer that blocks, to show that a slow
 * read does not hold up the main executor.
 */
#include "ZudavavozIze/Permissions/PermissionProbe.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/ThreadExecutor.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Permissions/FakePermissionGrants.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace quillotte {
namespace {

using platform::MicrophoneAuthorization;

// Members are destroyed in reverse order, so the scheduler and the log capture outlive the probe
// that uses them; keep them declared ahead of it.
struct Probe {
    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    std::shared_ptr<platform::FakePermissionGrants> grants = std::make_shared<platform::FakePermissionGrants>();
    std::shared_ptr<PermissionProbe> probe;

    // The probe goes first, and its cancelled poll then ends on the scheduler.
    ~Probe() {
        probe.reset();
        scheduler.runUntilIdle();
    }

    // Kept apart from construction so that a test can set the rights first: the probe's states are
    // compared right after make(), with no refresh() between. It returns a reference to the
    // member, not a copy, because a second owner would keep the probe alive past the reset in the
    // destructor.
    std::shared_ptr<PermissionProbe>& make() {
        probe = PermissionProbe::make(grants, scheduler.continuousClock(), scheduler.main(), scheduler.makeStrand());
        return probe;
    }
    // rfind with position 0 matches at the start of the message and nowhere else. A short prefix
    // such as "grants: " therefore counts such lines whatever their values, while a full line pins
    // the values too.
    long count(const std::string& prefix) const {
        const auto messages = logs->messages("Permissions");
        return std::count_if(messages.begin(), messages.end(),
                             [&](const std::string& m) { return m.rfind(prefix, 0) == 0; });
    }
};

// The rows fix how the rights combine. In trustedWithoutKeyboard the process is trusted, yet
// accessibility stays notDetermined because listening is missing, and the pending login asks for
// no restart either. With listening and trust held, a missing post right leaves accessibility
// granted; needsRestartToType turns true when that post right also waits for a new login.
TEST(PermissionProbe, ReadsTheStatesAsTheDesktopGrantsThem) {
    struct Row {
        const char* name;
        MicrophoneAuthorization microphone;
        bool listen, trusted, post, needsNewLogin;
        PermissionState microphoneState, inputMonitoring, accessibility;
        bool needsRestart;
    };
    using M = MicrophoneAuthorization;
    using S = PermissionState;
    // clang-format off
    const Row rows[] = {
        {"nothingYet",                 M::notDetermined, false, false, false, false, S::notDetermined, S::notDetermined, S::notDetermined, false},
        {"restrictedMicrophoneDenied", M::restricted,    false, false, false, false, S::denied,        S::notDetermined, S::notDetermined, false},
        {"trustedWithoutKeyboard",     M::authorized,    false, true,  false, true,  S::granted,       S::notDetermined, S::notDetermined, false},
        {"everything",                 M::authorized,    true,  true,  true,  false, S::granted,       S::granted,       S::granted,       false},
        {"postingAwaitsANewLogin",     M::authorized,    true,  true,  false, true,  S::granted,       S::granted,       S::granted,       true},
        {"postingNotGrantedAtAll",     M::authorized,    true,  true,  false, false, S::granted,       S::granted,       S::granted,       false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Probe p;
        p.grants->microphone = row.microphone;
        p.grants->listen = row.listen;
        p.grants->trusted = row.trusted;
        p.grants->post = row.post;
        p.grants->postNeedsNewLogin = row.needsNewLogin;
        auto& probe = p.make();
        EXPECT_EQ(probe->microphone.get(), row.microphoneState);
        EXPECT_EQ(probe->inputMonitoring.get(), row.inputMonitoring);
        EXPECT_EQ(probe->accessibility.get(), row.accessibility);
        EXPECT_EQ(probe->needsRestartToType.get(), row.needsRestart);
        // A missing trust reads as notDetermined in these rows, not as a refusal.
        EXPECT_NE(probe->accessibility.get(), PermissionState::denied);
    }
}

// The right itself is false before and after the request, so notDetermined and denied differ by
// the probe's memory of having asked. A grant that arrives later overrides that memory at the next
// refresh().
TEST(PermissionProbe, InputMonitoringAskedAndRefusedReadsDeniedUntilTheNextRun) {
    Probe p;
    auto& probe = p.make();
    EXPECT_EQ(probe->inputMonitoring.get(), PermissionState::notDetermined);
    EXPECT_FALSE(probe->requestInputMonitoring());
    EXPECT_EQ(probe->inputMonitoring.get(), PermissionState::denied);
    EXPECT_EQ(p.count("Input Monitoring asked: before=<private> request=<private> after=<private>"), 1);
    p.grants->listen = true;
    probe->refresh();
    EXPECT_EQ(probe->inputMonitoring.get(), PermissionState::granted);
    // A second probe with its own rights stands for the next run: the refusal belongs to the probe
    // that asked and does not carry over.
    Probe next;
    EXPECT_EQ(next.make()->inputMonitoring.get(), PermissionState::notDetermined);
}

// The zero counts matter as much as the false results: without the keyboard right the desktop must
// not be prompted at all, even though the process is already trusted.
TEST(PermissionProbe, AccessibilityAndPostingAreAskedOnlyWithTheKeyboardHeld) {
    Probe p;
    p.grants->trusted = true;
    auto& probe = p.make();
    EXPECT_FALSE(probe->requestAccessibility());
    EXPECT_EQ(p.grants->trustPrompts, 0);
    EXPECT_FALSE(probe->requestPostEvents());
    EXPECT_EQ(p.grants->postRequests, 0);
    // Changed without a refresh(), so the request has to go by the right as it is now, not by the
    // state published at make().
    p.grants->listen = true;
    EXPECT_TRUE(probe->requestAccessibility());
    EXPECT_EQ(p.grants->trustPrompts, 1);
    p.grants->requestGrants = true;
    EXPECT_TRUE(probe->requestPostEvents());
    EXPECT_EQ(p.count("post events asked: request=true after=true"), 1);
    // The first request left the post right held. The second answers true from that, and the
    // desktop's count stays at 1.
    EXPECT_TRUE(probe->requestPostEvents()) << "held: asked no more";
    EXPECT_EQ(p.grants->postRequests, 1);
}

// An absent setting, a number that is too large (7) and a negative one (-1) all end in unknown, so
// a value read from the desktop need not be checked before the call.
TEST(PermissionProbe, TheGlobeKeySettingMapsOnlyItsFourValues) {
    EXPECT_EQ(PermissionProbe::globeKeyActionOf(std::nullopt), GlobeKeyAction::unknown);
    EXPECT_EQ(PermissionProbe::globeKeyActionOf(7), GlobeKeyAction::unknown);
    EXPECT_EQ(PermissionProbe::globeKeyActionOf(-1), GlobeKeyAction::unknown);
    EXPECT_EQ(PermissionProbe::globeKeyActionOf(0), GlobeKeyAction::doNothing);
    EXPECT_EQ(PermissionProbe::globeKeyActionOf(2), GlobeKeyAction::showEmojiAndSymbols);
}

TEST(PermissionProbe, LogsTheGrantsOnceUntilOneChanges) {
    Probe p;
    auto& probe = p.make();
    // Making the probe and five refreshes that find the same rights leave one line between them.
    // The next line comes when the microphone changes, and it carries all four values, not just
    // the changed one.
    for (int i = 0; i < 5; ++i) probe->refresh();
    EXPECT_EQ(p.count("grants: "), 1);
    p.grants->microphone = MicrophoneAuthorization::authorized;
    probe->refresh();
    EXPECT_EQ(p.count("grants: microphone=true inputMonitoring=false accessibility=false needsRestartToType=false"), 1);
}

// Each change of isStepOnScreen is followed by updatePolling(), which starts or stops the loop to
// match. Calling it again while the loop runs is allowed.
TEST(PermissionProbe, PollsWhileAStepIsOnScreenAndForThirtySecondsAfterwards) {
    Probe p;
    auto& probe = p.make();
    EXPECT_FALSE(probe->shouldPoll());
    probe->isStepOnScreen = true;
    probe->updatePolling();
    probe->updatePolling();
    EXPECT_TRUE(probe->isPolling());
    p.grants->microphone = MicrophoneAuthorization::authorized;
    p.scheduler.advance(milliseconds(500));
    EXPECT_EQ(probe->microphone.get(), PermissionState::granted) << "read again at the next poll";
    probe->isStepOnScreen = false;
    probe->updatePolling();
    EXPECT_FALSE(probe->isPolling()) << "no step on screen and no deadline: stopped at once";

    // This opens a window of thirty seconds with no step on screen. At 29 seconds the loop still
    // runs; at 31 it has ended with no call to updatePolling().
    probe->sentToSystemSettings(OnboardingStep::inputMonitoring);
    EXPECT_TRUE(probe->isPolling());
    p.scheduler.advance(seconds(29));
    EXPECT_TRUE(probe->isPolling());
    p.scheduler.advance(seconds(2));
    EXPECT_FALSE(probe->isPolling()) << "the loop ends by itself after the window";
}

// The three seconds count from the return to the application, not from the departure: five seconds
// away leave the step clear, two after the return still do, and 3.5 mark it stuck. The whole walk
// takes 11 seconds from the departure, inside the thirty-second window, so polls are still running
// to notice the grant at the end.
TEST(PermissionProbe, AStepIsStuckThreeSecondsAfterComingBackWithoutItsGrant) {
    Probe p;
    auto& probe = p.make();
    probe->appDidBecomeActive();
    p.scheduler.advance(seconds(5));
    EXPECT_FALSE(probe->stuckStep.get()) << "never sent to the settings: never stuck";

    probe->sentToSystemSettings(OnboardingStep::inputMonitoring);
    EXPECT_EQ(p.count("sent to System Settings for step 3"), 1);
    p.scheduler.advance(seconds(5));
    EXPECT_FALSE(probe->stuckStep.get()) << "the user is still away";
    probe->appDidBecomeActive();
    p.scheduler.advance(seconds(2));
    EXPECT_FALSE(probe->stuckStep.get());
    // The half second beyond the three gives a 500-millisecond poll time to come round and see
    // that the limit has passed.
    p.scheduler.advance(seconds(1) + milliseconds(500));
    EXPECT_EQ(probe->stuckStep.get(), OnboardingStep::inputMonitoring);
    // Several more polls find the step still stuck, and the warning must not be logged again for
    // them.
    p.scheduler.advance(seconds(2));
    EXPECT_EQ(p.count("grant not arriving after System Settings: step=3 granted=false"), 1);
    p.grants->listen = true;
    p.scheduler.advance(milliseconds(500));
    EXPECT_FALSE(probe->stuckStep.get()) << "the grant arrived";
}

// Nothing here polls or calls refresh(), so the granted state has to come from the request itself,
// which reads the right again after the answer. The request is a task: it runs on the main
// executor once the scheduler is driven.
TEST(PermissionProbe, TheMicrophoneRequestLooksAgain) {
    Probe p;
    auto& probe = p.make();
    p.grants->requestGrants = true;
    spawnDetached(p.scheduler.main(), probe->requestMicrophone());
    p.scheduler.runUntilIdle();
    EXPECT_EQ(p.grants->microphoneRequests, 1);
    EXPECT_EQ(probe->microphone.get(), PermissionState::granted);
}

// Rights whose microphone answer hangs, as a stuck sound server's does,
// until the test lets it go.
class HangingMicrophoneGrants final : public platform::PermissionGrants {
public:
    // Atomic because the test thread sets these while the reader thread is inside
    // microphoneAuthorization().
    std::atomic<bool> hang{false};
    std::atomic<bool> entered{false};
    std::atomic<MicrophoneAuthorization> microphone{MicrophoneAuthorization::notDetermined};

    // entered is raised before the wait, so the test can tell that the reader is really blocked.
    // The answer is loaded after the wait and is thus the value at release.
    MicrophoneAuthorization microphoneAuthorization() override {
        if (hang) {
            entered = true;
            hang.wait(true);
        }
        return microphone;
    }
    bool requestMicrophone() override { return false; }
    bool preflightListenEventAccess() override { return false; }
    bool requestListenEventAccess() override { return false; }
    bool isProcessTrusted(bool) override { return false; }
    bool preflightPostEventAccess() override { return false; }
    bool requestPostEventAccess() override { return false; }
    bool postEventAccessNeedsNewLogin() override { return false; }
    std::optional<std::int64_t> globeKeyUsage() override { return std::nullopt; }
};

// A real thread does the reading here, since a read that blocks on the manual scheduler would stop
// the test itself. The hang begins after make(), which leaves the first state at notDetermined and
// lets a poll run into the block.
TEST(PermissionProbe, APollWaitingForAHungSoundServerLeavesTheMainExecutorFree) {
    ManualScheduler scheduler;
    auto grants = std::make_shared<HangingMicrophoneGrants>();
    ThreadExecutor reader("probe-reader");
    auto probe = PermissionProbe::make(grants, scheduler.continuousClock(), scheduler.main(), reader);
    probe->isStepOnScreen = true;
    probe->updatePolling();
    grants->microphone = MicrophoneAuthorization::authorized;
    grants->hang = true;
    scheduler.advance(milliseconds(500));
    ASSERT_TRUE(scheduler.runUntil([&] { return grants->entered.load(); }, std::chrono::milliseconds(5000)));

    // The main executor still serves other work while the read hangs.
    bool served = false;
    scheduler.main().post([&] { served = true; });
    scheduler.runUntilIdle();
    EXPECT_TRUE(served);
    EXPECT_EQ(probe->microphone.get(), PermissionState::notDetermined) << "not read yet";

    // The store must come before the notify: a woken wait compares the value again and goes back
    // to sleep if it is still true.
    grants->hang = false;
    grants->hang.notify_all();
    EXPECT_TRUE(scheduler.runUntil([&] { return probe->microphone.get() == PermissionState::granted; },
                                   std::chrono::milliseconds(5000)));
    // Polling stops and the probe goes while the reader and the scheduler still exist; the last
    // run then finishes the cancelled poll.
    probe->isStepOnScreen = false;
    probe->updatePolling();
    probe.reset();
    scheduler.runUntilIdle();
}

} // namespace
} // namespace quillotte
