#include "ZudavavozIze/EditByVoice/EditByVoiceService.h"

#include "DictationCore/Hotkey/KeyEventFlags.h"
#include "Platform/Audio/FakeAudioInputEngine.h"
#include "Platform/Input/FakeKeyboard.h"
#include "Platform/Language/RuleNameTagger.h"
#include "ZudavavozIze/tests/EditByVoice/EditByVoiceFakes.h"
#include "ZudavavozIze/tests/Session/SessionHarness.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillotte {
namespace {

namespace F = KeyEventFlags;
using namespace std::chrono_literals;
using Phase = EditByVoiceController::Phase;

struct ServiceHarness : SessionHarness {
    std::shared_ptr<platform::FakeKeyboard> keyboard = std::make_shared<platform::FakeKeyboard>();
    std::shared_ptr<testing::FakeSelectionReader> reader = std::make_shared<testing::FakeSelectionReader>();
    std::shared_ptr<testing::FakeInstructionListener> heard = std::make_shared<testing::FakeInstructionListener>();
    std::shared_ptr<testing::FakeEditApplier> applier = std::make_shared<testing::FakeEditApplier>();
    std::shared_ptr<EditByVoiceService> service;

    ServiceHarness() {
        auto controller =
            EditByVoiceController::make({reader, heard, std::make_shared<testing::FakeRewriter>(), applier,
                                         std::make_shared<platform::RuleNameTagger>(), scheduler.main(),
                                         scheduler.continuousClock(), scheduler.wallClock()});
        auto capture = AudioCaptureEngine::make(
            AudioCaptureEngine::Environment{scheduler.makeStrand(), scheduler.continuousClock(),
                                            scheduler.uptimeClock(), std::make_shared<platform::FakeAudioInputEngine>(),
                                            nullptr, [] { return false; }, nullptr, &scheduler.blocking()},
            CaptureInstructionListener::captureOptions(std::nullopt));
        auto listener = std::make_shared<CaptureInstructionListener>(CaptureInstructionListener::Dependencies{
            capture, speech, scheduler.makeStrand(), scheduler.pool(), scheduler.continuousClock(), nullptr});
        auto monitor = std::make_shared<EditByVoiceMonitor>(EditByVoiceService::chordOf(settings),
                                                            scheduler.makeStrand(), keyboard);
        service = EditByVoiceService::make({settings,
                                            scheduler.main(),
                                            scheduler.continuousClock(),
                                            coordinator,
                                            controller,
                                            listener,
                                            monitor,
                                            std::make_shared<EditByVoiceMeter>(),
                                            nullptr,
                                            {}});
    }
    ~ServiceHarness() {
        service->stop();
        scheduler.runUntil([&] { return EditByVoiceMonitor::liveThreadCountForTesting() == 0; }, 10s);
        service.reset();
    }
    EditByVoiceController& controller() { return *service->controller(); }
    void flags(std::uint64_t f) {
        const std::size_t before = keyboard->passedOn().size();
        keyboard->post({platform::KeyEventType::flagsChanged, 56, f, MonotonicTime{1}});
        EXPECT_TRUE(scheduler.runUntil([&] { return keyboard->passedOn().size() == before + 1; }, 10s));
    }
    template <class P>
    void until(P done) {
        EXPECT_TRUE(scheduler.runUntil(done, 10s))
            << "phase " << caseName(controller().phase.get()) << ", " << controller().statusText() << "\n"
            << [this] {
                   std::string all;
                   for (const auto& c : {"EditByVoice", "EditByVoiceTap"})
                       for (const auto& m : logs->messages(c)) all += m + "\n";
                   return all;
               }();
    }
    void startRunning() {
        service->start();
        until([&] { return keyboard->watchersMade() == 1; });
    }
    std::size_t failures() const { return count("the edit chord is not running"); }
    // Every failed start: the first said, the rest only in the debug log.
    std::size_t attempts() const { return failures() + count("the edit chord is still not running"); }
    std::size_t count(std::string_view prefix) const {
        std::size_t n = 0;
        for (const auto& m : logs->messages("EditByVoice")) n += m.starts_with(prefix);
        return n;
    }
};

TEST(EditByVoiceService, AnEditPausesDictationAndKeepsTheUsersOwnPause) {
    ServiceHarness h;
    h.startRunning();
    h.reader->select("london");
    h.heard->transcript = "capitalise it";
    h.flags(F::secondaryFn | F::shift);
    h.until([&] { return h.controller().phase.get().is<Phase::Listening>(); });
    EXPECT_TRUE(h.coordinator->isPaused());
    h.flags(0);
    h.until([&] { return h.controller().phase.get().is<Phase::Replaced>(); });
    EXPECT_FALSE(h.coordinator->isPaused());
    EXPECT_EQ(h.applier->pasted, std::vector<std::string>{"London"});

    h.coordinator->setPaused(true);
    h.flags(F::secondaryFn | F::shift);
    h.until([&] { return h.controller().phase.get().is<Phase::Listening>(); });
    h.flags(0);
    h.until([&] { return h.applier->pasted.size() == 2 && h.controller().phase.get().is<Phase::Replaced>(); });
    EXPECT_TRUE(h.coordinator->isPaused());
}

TEST(EditByVoiceService, StoppingWhileListeningEndsTheAttempt) {
    ServiceHarness h;
    h.startRunning();
    h.reader->select("london");
    h.heard->transcript = "delete that";
    h.flags(F::secondaryFn | F::shift);
    h.until([&] { return h.controller().phase.get().is<Phase::Listening>(); });
    h.service->stop();
    h.until([&] { return !h.controller().phase.get().is<Phase::Listening>() && h.heard->finishes == 1; });
    EXPECT_FALSE(h.heard->listening);
    h.until([&] { return !h.coordinator->isPaused(); });
}

TEST(EditByVoiceService, ADeniedKeyboardIsRetriedTwelveTimesThenLeftAlone) {
    ServiceHarness h;
    h.keyboard->setListenAccess({platform::ListenAccess::Status::denied, "not in the input group"});
    h.service->start();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.service->problem.get(), HotkeyMonitorAvailability::missingInputMonitoringPermission());
    for (int i = 0; i < 200; ++i) h.scheduler.advance(seconds(5));
    EXPECT_EQ(h.attempts(), 13u);
    EXPECT_EQ(h.failures(), 1u) << "the same reason is said once";
    EXPECT_EQ(h.service->startsLeftForTesting(), 0);
    h.service->applySettings();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.attempts(), 14u);
    EXPECT_EQ(h.failures(), 1u);
}

TEST(EditByVoiceService, RetriesWaitLongerEachTimeAndAChangedReasonIsSaidAgain) {
    EXPECT_EQ(EditByVoiceService::retryDelay(1), seconds(5));
    EXPECT_EQ(EditByVoiceService::retryDelay(2), seconds(10));
    EXPECT_EQ(EditByVoiceService::retryDelay(4), seconds(40));
    EXPECT_EQ(EditByVoiceService::retryDelay(5), seconds(80));
    EXPECT_EQ(EditByVoiceService::retryDelay(12), seconds(80)) << "capped";

    ServiceHarness h;
    h.keyboard->setListenAccess({platform::ListenAccess::Status::denied, "not in the input group"});
    h.service->start();
    h.scheduler.runUntilIdle();
    h.scheduler.advance(seconds(5));
    EXPECT_EQ(h.attempts(), 2u);
    h.scheduler.advance(seconds(9));
    EXPECT_EQ(h.attempts(), 2u) << "the second wait is ten seconds";
    h.scheduler.advance(seconds(1));
    EXPECT_EQ(h.attempts(), 3u);
    EXPECT_EQ(h.failures(), 1u);

    h.keyboard->setListenAccess({platform::ListenAccess::Status::granted, ""});
    h.keyboard->setWatcherCreationFails(true);
    h.scheduler.advance(seconds(20));
    EXPECT_EQ(h.failures(), 2u) << "a new reason is said";
}

TEST(EditByVoiceService, AWatchThatCannotBeMadeIsUnavailableWithItsReason) {
    ServiceHarness h;
    h.keyboard->setWatcherCreationFails(true);
    h.service->start();
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(h.service->problem.get().has_value());
    EXPECT_TRUE(h.service->problem.get()->is<HotkeyMonitorAvailability::Unavailable>());
    EXPECT_FALSE(h.service->isRunningForTesting());
}

TEST(EditByVoiceService, AnUnreadableChordIsFnAndShift) {
    AppSettings settings{SettingsStore::inMemory()};
    settings.editByVoiceChord = "fn+hyper";
    EXPECT_EQ(EditByVoiceService::chordOf(settings).name, "fn+shift");
    settings.editByVoiceChord = "Ctrl + Shift";
    EXPECT_EQ(EditByVoiceService::chordOf(settings).name, "ctrl+shift");
}

} // namespace
} // namespace quillotte
