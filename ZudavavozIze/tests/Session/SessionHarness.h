/*
 * Builds a real dictation coordinator over fakes and drives it with hotkey events and manual time.
 * A test sets what the fakes will answer, calls hold and release, then wait, and reads the result
 * from the inserters, the history or the captured log. The fakes stay reachable as members because
 * the coordinator shares them. Sending an event runs the work that is ready, while work that waits
 * on a clock needs wait.
 */
#pragma once

#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/Session/Fakes/SessionFakes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

// What the coordinator's callbacks were told, once installed on it.
struct SessionCallbackRecord {
    std::vector<std::string> landed;
    int standaloneCommands = 0;
    std::vector<std::pair<std::string, std::string>> undoneReplacements;

    // Assigning replaces whatever callbacks the coordinator had. The lambdas share ownership of
    // the record, so it stays valid whether the test or the coordinator lets go first.
    static std::shared_ptr<SessionCallbackRecord> installOn(DictationSessionCoordinator& coordinator) {
        auto record = std::make_shared<SessionCallbackRecord>();
        coordinator.onWordsLanded = [record](const std::string& text, InsertionStrategy,
                                             const std::optional<std::string>&) { record->landed.push_back(text); };
        coordinator.beforeStandaloneCommand = [record] { ++record->standaloneCommands; };
        coordinator.onReplacementUndone = [record](const std::string& original, const std::string& changed) {
            record->undoneReplacements.emplace_back(original, changed);
        };
        return record;
    }
};

// One coordinator over fakes, all on one manual scheduler.
struct SessionHarness {
    // Declared first, so it is built before the coordinator and destroyed after the destructor's
    // body has run; what is logged during set-up and teardown still meets a live capture.
    platform::ScopedLogCapture logs;
    // The fakes below are constructed with its executors and clocks, so it must stay declared
    // ahead of them.
    ManualScheduler scheduler;
    AppSettings settings{SettingsStore::inMemory()};
    std::shared_ptr<FakeAudioCapture> capture = std::make_shared<FakeAudioCapture>(scheduler.pool());
    std::shared_ptr<FakeSpeechEngine> speech =
        std::make_shared<FakeSpeechEngine>(scheduler.main(), scheduler.continuousClock());
    std::shared_ptr<FakeCleanupEngine> cleanup = std::make_shared<FakeCleanupEngine>(scheduler.continuousClock());
    std::shared_ptr<FakeInserter> paste =
        std::make_shared<FakeInserter>(InsertionStrategy::paste, scheduler.continuousClock());
    std::shared_ptr<FakeInserter> typed =
        std::make_shared<FakeInserter>(InsertionStrategy::typedUnicode, scheduler.continuousClock());
    std::shared_ptr<FakeInserter> copy =
        std::make_shared<FakeInserter>(InsertionStrategy::copyOnly, scheduler.continuousClock());
    std::shared_ptr<FakeHistoryWriter> history = std::make_shared<FakeHistoryWriter>();
    std::shared_ptr<FakePersonalization> personalization = std::make_shared<FakePersonalization>();
    std::shared_ptr<FakePill> pill = std::make_shared<FakePill>();
    std::shared_ptr<FakeSounds> sounds = std::make_shared<FakeSounds>();
    std::shared_ptr<FakeFrontmost> frontmost = std::make_shared<FakeFrontmost>();
    std::shared_ptr<FakeHotkeyMonitor> monitor = std::make_shared<FakeHotkeyMonitor>();
    std::shared_ptr<FakeSessionDesktop> desktop = std::make_shared<FakeSessionDesktop>();
    std::shared_ptr<FakeSessionHost> host = std::make_shared<FakeSessionHost>();
    std::shared_ptr<DictationSessionCoordinator> coordinator;

    // An argument that replaces a fake does not remove the member: with ruleBasedCleanup, a
    // history writer, a copier or a paster, the matching fake still exists but the coordinator
    // never gets it, so a test must not look for results there.
    explicit SessionHarness(bool ruleBasedCleanup = false, std::shared_ptr<CaretContextReading> caretContext = nullptr,
                            std::shared_ptr<const KnownWordTest> knownWords = nullptr,
                            std::shared_ptr<HistoryWriting> historyWriter = nullptr,
                            // The clipboard's inserter in place of `copy`.
                            std::function<std::shared_ptr<TextInserter>(ManualScheduler&)> makeCopier = {},
                            // The clipboard's paste in place of `paste`.
                            std::function<std::shared_ptr<TextInserter>(ManualScheduler&)> makePaster = {}) {
        settings.showsWordsWhileSpeaking = true;
        DictationSessionCoordinator::Dependencies d;
        // The executors, clocks and settings are handed over as plain pointers into this object,
        // so it has to outlive the coordinator.
        d.main = &scheduler.main();
        d.background = &scheduler.pool();
        d.continuousClock = &scheduler.continuousClock();
        d.uptimeClock = &scheduler.uptimeClock();
        d.wallClock = &scheduler.wallClock();
        d.settings = &settings;
        d.speechEngine = speech;
        if (ruleBasedCleanup) {
            d.cleanupEngine = std::make_shared<RuleBasedCleanupEngine>();
        } else {
            d.cleanupEngine = cleanup;
        }
        d.capture = capture;
        d.inserters = {makePaster ? makePaster(scheduler) : paste, typed, makeCopier ? makeCopier(scheduler) : copy};
        d.history = historyWriter ? std::move(historyWriter) : history;
        d.personalization = personalization;
        d.pill = pill;
        d.sounds = sounds;
        d.frontmost = frontmost;
        d.hotkeyMonitor = monitor;
        d.desktop = desktop;
        d.host = host;
        if (caretContext) d.caretContext = std::move(caretContext);
        d.knownWords = std::move(knownWords);
        coordinator = DictationSessionCoordinator::make(std::move(d));
    }
    ~SessionHarness() {
        // Ends every task that still waits, so no frame is left suspended.
        coordinator.reset();
        // The hotkey and audio streams are ended once the coordinator is gone, so a task reading
        // from them sees the end and can finish.
        monitor->parts.continuation.finish();
        capture->endStreams();
        // Two hours of manual time bring due the timers that fall within them, and the last run
        // finishes what they woke.
        scheduler.advance(seconds(7200));
        scheduler.runUntilIdle();
    }

    MonotonicTime now() { return scheduler.uptimeClock().now(); }
    // Returns after the ready work has run, so a test can check the state right after an event.
    void send(const HotkeyEvent& event) {
        coordinator->handleHotkeyEvent(event);
        scheduler.runUntilIdle();
    }
    void press() { send(HotkeyEvent::triggerDown(now())); }
    void release() { send(HotkeyEvent::triggerUp(now())); }
    // Moves every clock; the uptime clock moves too.
    void wait(Duration d) { scheduler.advance(d); }
    // Holds the trigger past the threshold: the session is listening after it.
    void hold() {
        // Leaves the trigger down; the caller ends the dictation with release. As events are
        // stamped from the uptime clock, a release straight after this carries a time 300 ms later
        // than the press.
        press();
        wait(milliseconds(300));
    }
    const SessionState& state() const { return coordinator->sessionState(); }
    std::vector<std::string> messages() const { return logs->messages("Coordinator"); }
};

} // namespace quillotte
