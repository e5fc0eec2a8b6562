/*
 * Runs the edit-by-voice service on top of a dictation session, with fakes at the edges. Modifier
 * events on the fake keyboard go through the real monitor to the service, which drives the
 * controller and holds the session's coordinator for the length of the edit. Tests hold the chord,
 * wait for the listening phase, let go and wait for the result, then look at the pasted text, the
 * learned pairs and the log. Time moves only when a test advances the scheduler, so the retry
 * delays are exact.
 */
#include "ZudavavozIze/EditByVoice/EditByVoiceService.h"

#include "DictationCleanup/tests/Previous/FakePreviousDictationField.h"
#include "DictationCore/Hotkey/KeyEventFlags.h"
#include "DictationCore/Text/Utf16.h"
#include "Platform/Audio/FakeAudioInputEngine.h"
#include "Platform/Input/FakeKeyboard.h"
#include "Platform/Language/RuleNameTagger.h"
#include "ZudavavozIze/tests/EditByVoice/EditByVoiceFakes.h"
#include "ZudavavozIze/tests/Session/SessionHarness.h"
#include "ZudavavozIze/tests/support/RunTask.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillotte {
namespace {

namespace F = KeyEventFlags;
using namespace std::chrono_literals;
using Phase = EditByVoiceController::Phase;

// Adds the edit-by-voice parts to the session harness, which supplies the scheduler, settings,
// coordinator, speech and logs. The fakes are shared with the controller, so a test can change
// their answers after construction.
struct ServiceHarness : SessionHarness {
    std::shared_ptr<platform::FakeKeyboard> keyboard = std::make_shared<platform::FakeKeyboard>();
    std::shared_ptr<testing::FakeSelectionReader> reader = std::make_shared<testing::FakeSelectionReader>();
    std::shared_ptr<testing::FakeInstructionListener> heard = std::make_shared<testing::FakeInstructionListener>();
    std::shared_ptr<testing::FakeEditApplier> applier = std::make_shared<testing::FakeEditApplier>();
    std::shared_ptr<EditByVoiceService> service;
    struct Learned {
        std::string heard, meant;
        std::optional<Uuid> row;
    };
    std::vector<Learned> learned;
    std::vector<std::pair<std::string, std::string>> takenBack;
    std::set<std::string> dictionary;

    ServiceHarness() {
        // The chord these tests hold.
        settings.editByVoiceChord = "fn+shift";
        // The controller hears through the fake listener, so a test's transcript decides the
        // instruction. The capture-based listener built below goes to the service and plays no
        // part in what is heard.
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
        // The chord is read from the settings at this moment, so it has to be set before the
        // monitor is made.
        auto monitor = std::make_shared<EditByVoiceMonitor>(EditByVoiceService::chordOf(settings),
                                                            scheduler.makeStrand(), keyboard);
        // The parameter `heard` hides the harness's listener of the same name inside this lambda.
        auto learn = [this](std::string heard, std::string meant, std::optional<Uuid> row) {
            learned.push_back({std::move(heard), std::move(meant), row});
        };
        // Where the composition root takes a learned pair back.
        coordinator->onReplacementUndone = [this](const std::string& heard, const std::string& meant) {
            takenBack.emplace_back(heard, meant);
        };
        // Reads `dictionary` at each call, so a test may fill it after the harness is built.
        auto words = [this]() -> Task<std::set<std::string>> { co_return dictionary; };
        service =
            EditByVoiceService::make({settings, scheduler.main(), scheduler.continuousClock(), coordinator, controller,
                                      listener, monitor, std::make_shared<EditByVoiceMeter>(), nullptr, learn, words});
    }
    // The monitor's thread has to end before the keyboard and the scheduler are destroyed, so the
    // stop is followed by a wait and only then is the service released.
    ~ServiceHarness() {
        service->stop();
        scheduler.runUntil([&] { return EditByVoiceMonitor::liveThreadCountForTesting() == 0; }, 10s);
        service.reset();
    }
    EditByVoiceController& controller() { return *service->controller(); }
    // Posts one event holding the whole modifier state and waits until it is passed on: fn and
    // shift press the chord, 0 lets it go. The edge may still be on its way to the controller, so
    // callers wait for a phase afterwards.
    void flags(std::uint64_t f) {
        const std::size_t before = keyboard->passedOn().size();
        keyboard->post({platform::KeyEventType::flagsChanged, 56, f, MonotonicTime{1}});
        EXPECT_TRUE(scheduler.runUntil([&] { return keyboard->passedOn().size() == before + 1; }, 10s));
    }
    // Steps the scheduler until `done` holds. The phase, the status text and both logs are
    // gathered only when the wait fails, to show where the edit got stuck.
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
        // Exactly one watch is expected, so this is meant to be called once for each harness.
        until([&] { return keyboard->watchersMade() == 1; });
    }
    // Every failed start logs one error line.
    std::size_t attempts() const { return count("the edit chord is not running"); }
    std::size_t count(std::string_view prefix) const {
        std::size_t n = 0;
        // Adds 1 for each message that begins with the prefix and 0 for the others.
        for (const auto& m : logs->messages("EditByVoice")) n += m.starts_with(prefix);
        return n;
    }
};

// The attempt holds the trigger without being the user's pause: the pause
// switch and Start stay as the user left them.
TEST(EditByVoiceService, AnEditHoldsTheTriggerWithoutTouchingTheUsersPause) {
    ServiceHarness h;
    h.startRunning();
    h.reader->select("london");
    // The fake rewriter refuses by default, so "London" can only come from a path that does not
    // need the model.
    h.heard->transcript = "capitalise it";
    h.flags(F::secondaryFn | F::shift);
    h.until([&] { return h.controller().phase.get().is<Phase::Listening>(); });
    EXPECT_TRUE(h.coordinator->isHeldForEdit());
    EXPECT_FALSE(h.coordinator->isPaused());
    h.flags(0);
    h.until([&] { return h.controller().phase.get().is<Phase::Replaced>(); });
    EXPECT_FALSE(h.coordinator->isHeldForEdit());
    EXPECT_FALSE(h.coordinator->isPaused());
    EXPECT_EQ(h.applier->pasted, std::vector<std::string>{"London"});

    // Now the user has paused dictation. An edit still runs, and when it ends only its own hold is
    // lifted: the pause must survive.
    h.coordinator->setPaused(true);
    h.flags(F::secondaryFn | F::shift);
    h.until([&] { return h.controller().phase.get().is<Phase::Listening>(); });
    EXPECT_TRUE(h.coordinator->isHeldForEdit());
    h.flags(0);
    // The first edit left the phase at Replaced too, so the count of 2 ties this wait to the
    // second paste.
    h.until([&] { return h.applier->pasted.size() == 2 && h.controller().phase.get().is<Phase::Replaced>(); });
    EXPECT_FALSE(h.coordinator->isHeldForEdit());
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
    // The chord is never let go in this test, so the recording must be finished by the stop
    // itself, and exactly once. Otherwise the microphone side would stay open.
    h.until([&] { return !h.controller().phase.get().is<Phase::Listening>() && h.heard->finishes == 1; });
    EXPECT_FALSE(h.heard->listening);
    // The coordinator's hold is waited for separately, since it may be lifted a little later than
    // the phase changes. If it stayed, dictation would remain blocked.
    h.until([&] { return !h.coordinator->isHeldForEdit(); });
}

TEST(EditByVoiceService, ADeniedKeyboardIsRetriedTwelveTimesThenLeftAlone) {
    ServiceHarness h;
    h.keyboard->setListenAccess({platform::ListenAccess::Status::denied, "not in the input group"});
    h.service->start();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.service->problem.get(), HotkeyMonitorAvailability::missingInputMonitoringPermission());
    // 200 steps of 5 seconds are 1000 seconds, far more than the 60 that twelve retries need, so
    // an unlimited retry would show up in the count.
    for (int i = 0; i < 200; ++i) h.scheduler.advance(seconds(5));
    // One first attempt and twelve retries.
    EXPECT_EQ(h.attempts(), 13u);
    EXPECT_EQ(h.service->startsLeftForTesting(), 0);
    // Applying the settings tries again at once even though no retries are left, which takes the
    // count from 13 to 14.
    h.service->applySettings();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.attempts(), 14u);
}

// Every retry waits the same five seconds, the last as the first: the
// thirteenth attempt comes a minute after the first, and each says its reason.
TEST(EditByVoiceService, RetriesComeFiveSecondsApartAndEachSaysItsReason) {
    ServiceHarness h;
    h.keyboard->setListenAccess({platform::ListenAccess::Status::denied, "not in the input group"});
    h.service->start();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.attempts(), 1u);
    // In round 1 the count is still 1 after four seconds and becomes 2 after the fifth. Round 11
    // ends at 12, which leaves one retry for the changed failure below.
    for (std::size_t retry = 1; retry <= 11; ++retry) {
        h.scheduler.advance(seconds(4));
        EXPECT_EQ(h.attempts(), retry) << "not before five seconds";
        h.scheduler.advance(seconds(1));
        EXPECT_EQ(h.attempts(), retry + 1) << "retry " << retry;
    }

    // The cause changes between two retries: access is now granted but the watch cannot be made.
    // The last attempt must report this and not repeat the earlier reason.
    h.keyboard->setListenAccess({platform::ListenAccess::Status::granted, ""});
    h.keyboard->setWatcherCreationFails(true);
    h.scheduler.advance(seconds(5));
    EXPECT_EQ(h.attempts(), 13u);
    EXPECT_NE(h.logs->messages("EditByVoice").back().find("tapCreationFailed"), std::string::npos)
        << "the new reason is said";
    h.scheduler.advance(seconds(60));
    EXPECT_EQ(h.attempts(), 13u) << "no more retries";
}

TEST(EditByVoiceService, AWatchThatCannotBeMadeIsUnavailableWithItsReason) {
    ServiceHarness h;
    h.keyboard->setWatcherCreationFails(true);
    h.service->start();
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(h.service->problem.get().has_value());
    // A failed watch is told apart from a missing permission, because the two are different
    // problems for the user.
    EXPECT_TRUE(h.service->problem.get()->is<HotkeyMonitorAvailability::Unavailable>());
    EXPECT_FALSE(h.service->isRunningForTesting());
}

// A dictation of "meet jon at noon" whose text stands in the field after
// "Notes: ", and a spoken replacement of one of the field's "jon"s; the
// applier pastes into the field as a real one would.
struct DictatedFieldHarness : ServiceHarness {
    FakePreviousDictationField field;
    std::string inserted;

    DictatedFieldHarness() {
        // The result has to be in place before the trigger is held and released, since that
        // dictation reads it.
        speech->result.text = "meet jon at noon";
        hold();
        release();
        wait(seconds(2));
        // Taken from what was really pasted, because the session may have changed the recognised
        // text. Later positions are worked out from this string.
        inserted = paste->texts.at(0);
        coordinator->setPreviousDictationField(&field);
        applier->onPaste = [this](const std::string& text) {
            // Replaces the selected range and leaves an empty selection after the new text. If
            // "jon" is selected at 12 with length 3, pasting "john" leaves the caret at 16. The
            // replacement comes first because it needs the old range.
            field.content.replace(static_cast<std::size_t>(field.selection.location),
                                  static_cast<std::size_t>(field.selection.length), toUtf16(text));
            field.selection =
                FieldRange::units(static_cast<std::size_t>(field.selection.location) + utf16Length(text), 0);
        };
    }
    // Selects the field's `n`th "jon" and says `spoken` with the chord.
    void replaceJon(std::string fieldText, std::size_t n, std::string spoken) {
        field.setText(fieldText);
        std::size_t at = 0;
        // `n` counts from 0. In "jon wrote: meet jon" the first search finds 0; for `n` = 1 the
        // next starts at 1 and finds 16. Starting one past the last hit keeps it from being found
        // again.
        for (std::size_t i = 0; i <= n; ++i) at = fieldText.find("jon", i ? at + 1 : 0);
        // The search gives a byte offset, but the field counts UTF-16 units, so the text before
        // the match is converted. The two differ as soon as that text is not plain ASCII.
        field.selection = FieldRange::units(utf16Length(fieldText.substr(0, at)), 3);
        reader->select("jon", fieldText);
        heard->transcript = std::move(spoken);
        flags(F::secondaryFn | F::shift);
        // The chord is let go only once listening has begun, so that the release finishes a
        // recording that is really running.
        until([&] { return controller().phase.get().is<Phase::Listening>(); });
        flags(0);
        until([&] { return controller().phase.get().is<Phase::Replaced>(); });
    }
};

TEST(EditByVoiceService, ASpokenReplacementInsideTheLastDictationIsWrittenToItsHistoryRow) {
    DictatedFieldHarness h;
    h.startRunning();
    // The tests below depend on the pasted text still holding this word in lower case.
    ASSERT_NE(h.inserted.find("jon"), std::string::npos) << h.inserted;
    h.replaceJon("Notes: " + h.inserted, 0, "john");
    ASSERT_EQ(h.learned.size(), 1u);
    EXPECT_EQ(h.learned[0].heard, "jon");
    EXPECT_EQ(h.field.text().find("jon"), std::string::npos) << h.field.text();
    // The one draft comes from the dictation made in the harness's constructor; the edit adds no
    // row of its own but names this one.
    ASSERT_EQ(h.history->drafts.size(), 1u);
    EXPECT_EQ(h.learned[0].row, h.history->drafts[0].identifier);
}

TEST(EditByVoiceService, ASpokenReplacementOutsideTheLastDictationLeavesTheHistoryAlone) {
    DictatedFieldHarness h;
    h.startRunning();
    // The first "jon" is the user's own text before the dictation.
    h.replaceJon("jon wrote: " + h.inserted, 0, "john");
    // The pair is still learned; only the link to a history row is absent, since the word replaced
    // was not dictated.
    ASSERT_EQ(h.learned.size(), 1u);
    EXPECT_EQ(h.learned[0].row, std::nullopt);
}

TEST(EditByVoiceService, UndoingASpokenReplacementTakesTheLearnedPairBack) {
    DictatedFieldHarness h;
    h.startRunning();
    h.replaceJon("Notes: " + h.inserted, 0, "john");
    ASSERT_EQ(h.learned.size(), 1u);
    // The learned spelling is used for the comparison, not the spoken "john", because the
    // replacement may have been respelled on its way.
    const std::string meant = h.learned[0].meant;
    const PreviousDictationOutcome outcome = testing::runToEnd(h.scheduler, h.coordinator->undoLastChange());
    EXPECT_TRUE(outcome.is<PreviousDictationOutcome::Done>()) << caseName(outcome);
    // The whole field is compared, so the undo must restore the word and leave the text around it
    // as it was.
    EXPECT_EQ(h.field.text(), "Notes: " + h.inserted);
    EXPECT_EQ(h.takenBack, (std::vector<std::pair<std::string, std::string>>{{"jon", meant}}));
}

TEST(EditByVoiceService, AReplacementTakesThePersonalDictionarysSpelling) {
    ServiceHarness h;
    h.dictionary = {"iPhone"};
    h.startRunning();
    // The selection starts with a capital, yet the result must keep the dictionary's small "i" and
    // not become "IPhone". The transcript matches the entry only when case is ignored.
    h.reader->select("Eye");
    h.heard->transcript = "iphone";
    h.flags(F::secondaryFn | F::shift);
    h.until([&] { return h.controller().phase.get().is<Phase::Listening>(); });
    h.flags(0);
    h.until([&] { return h.controller().phase.get().is<Phase::Replaced>(); });
    EXPECT_EQ(h.applier->pasted, std::vector<std::string>{"iPhone"});
}

TEST(EditByVoiceService, AnUnreadableChordIsFnAndShift) {
    AppSettings settings{SettingsStore::inMemory()};
    // "hyper" is not accepted as a modifier, so the whole setting is given up for the default and
    // "fn" alone is not kept. The second setting shows that case and spaces around the plus do not
    // matter.
    settings.editByVoiceChord = "fn+hyper";
    EXPECT_EQ(EditByVoiceService::chordOf(settings).name, "fn+shift");
    settings.editByVoiceChord = "Ctrl + Shift";
    EXPECT_EQ(EditByVoiceService::chordOf(settings).name, "ctrl+shift");
}

} // namespace
} // namespace quillotte
