/*
 * Checks the application environment as a whole against a harness that holds fake keyboard,
 * microphone, volume, Whisper and grant sources and a scheduler with its own clock. A test usually
 * sets stored values and fake state first, then builds the environment with make() or starts it
 * with started(), moves the scheduler forward, and reads observable properties, logged messages or
 * pill notices. The order matters, because construction reads the settings and the fakes, while
 * queued work and timers wait for the scheduler. Session tests push events straight into the
 * coordinator through SessionMachineSeam. The pill tests extend the harness with fake windows that
 * record what they were told to show.
 */
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"

#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"
#include "DictationCore/Personalization/WordListKnownWords.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "ZudavavozIze/App/AbsentWhisperEngine.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/EnvironmentFactories.h"
#include "ZudavavozIze/App/Shell/HistoryPageServices.h"
#include "ZudavavozIze/App/Shell/HomePageServices.h"
#include "ZudavavozIze/App/Shell/InsightsPageServices.h"
#include "ZudavavozIze/Home/HomeModel.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"
#include "ZudavavozIze/Session/SessionMachineSeam.h"

#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace quillotte {
namespace {

using ::testing::ElementsAre;
using testing::EnvironmentHarness;
using A = HotkeyMonitorAvailability;

// Literals and strings both convert to the by-value parameter, which is then moved on, so the
// settings tables below stay short.
SettingValue text(std::string value) { return SettingValue::ofString(std::move(value)); }

// --- Construction and the engine factories ---

TEST(AppEnvironmentConstruction, BuildsTheSpeechEngineTheStoredChoiceNames) {
    // An absent stored value means that the key is left out altogether, as for a new user, which
    // is different from an empty string. The phone-only message is checked both ways: it must
    // appear for coreai and must be missing for the other four rows.
    struct Row {
        const char* name;
        std::optional<std::string> stored;
        bool whisperModelOnDisk;
        std::string built;
        bool logsPhoneOnly;
    };
    // clang-format off
    const Row rows[] = {
        {"nothingStored",           std::nullopt,                  false, "apple.dictation-transcriber", false},
        {"nothingStoredWithWhisper", std::nullopt,                 true,  "whisper",                     false},
        {"speechTranscriber",       "apple.speech-transcriber",    false, "apple.speech-transcriber",    false},
        {"unknownIdentifier",       "something.else",              false, "apple.dictation-transcriber", false},
        {"coreAIOnThisMachine",     "coreai",                      false, "whisper",                     true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InMemorySettingsStorage::Values values;
        if (row.stored) values.emplace("engine.speech", text(*row.stored));
        EnvironmentHarness h(values);
        // The folder has to be in place before make(), since the engine is picked during
        // construction. With nothing stored, it alone moves the choice from
        // apple.dictation-transcriber to whisper.
        if (row.whisperModelOnDisk) h.whisper->folder = "/models/large-v3";
        AppEnvironment& env = h.make();
        EXPECT_EQ(env.speech().speechEngine.get()->identifier(), row.built);
        // The speech service and the coordinator must hold the very same engine object. With two
        // engines, one could be warmed while the other transcribes.
        EXPECT_EQ(env.coordinator()->speechEngine(), env.speech().speechEngine.get());
        // The message names the engine that was really built, so the coreai row expects it to end
        // in "dictates on whisper", even though no Whisper model is on disk in that row.
        const std::string phoneOnly =
            "the stored speech engine \"coreai\" is phone only; this computer dictates on " + row.built;
        EXPECT_EQ(h.logged(phoneOnly), row.logsPhoneOnly);
    }
}

TEST(AppEnvironmentConstruction, CleansUpByRulesWithEverySpokenCommandOn) {
    // Whichever of the four identifiers is stored, the engine that gets built is the rule-based
    // one. The stored choice changes what is logged, not what cleans up the text.
    for (const char* stored : {"rule-based", "apple.on-device", "apple.private-cloud", "ollama"}) {
        SCOPED_TRACE(stored);
        EnvironmentHarness h({{"engine.cleanup", text(stored)}});
        AppEnvironment& env = h.make();
        // The cast gives null for any other engine type, so the assertion after it checks the type
        // and also guards the call to options().
        auto engine = std::dynamic_pointer_cast<RuleBasedCleanupEngine>(env.cleanup().cleanupEngine.get());
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->options(), SpokenCommandOptions::standard().withStandaloneCommands(true));
        // The setting keeps what was stored.
        EXPECT_EQ(h.settings->store().value(SettingKeys::cleanupEngine), stored);
        // A retired identifier is reported but not rewritten: for "ollama" the log names
        // apple.on-device while the store still reads "ollama". The other three identifiers must
        // not cause the message.
        EXPECT_EQ(h.logged("stored engine 'ollama' no longer exists; using apple.on-device"),
                  std::string(stored) == "ollama");
    }
}

// The spell checker's dictionary is read once: personalization asks the one
// of the services, which knows only its own words here.
TEST(AppEnvironmentConstruction, PersonalizationAsksTheServicesSpellCheckerAndReadsNoSecondDictionary) {
    EnvironmentHarness h;
    // The list replaces the harness's dictionary and must be set before make(). It holds one
    // invented word, so an ordinary word such as "house" is known only if some other dictionary
    // was consulted.
    h.knownWords = std::make_shared<WordListKnownWords>(std::initializer_list<std::string_view>{"zorblax"});
    AppEnvironment& env = h.make();
    ASSERT_TRUE(env.personalization());
    EXPECT_TRUE(env.personalization()->isKnownWord("zorblax"));
    EXPECT_FALSE(env.personalization()->isKnownWord("house")) << "a second spell checker was read";
}

TEST(AppEnvironmentConstruction, StartsNothingAndBuildsTheFourInsertersInOrder) {
    // An odd delay of 501 ms cannot be mistaken for a rounded default, so finding it in the paste
    // inserter further down proves that the stored value got there.
    EnvironmentHarness h({{"insertion.pasteRestoreDelayMilliseconds", SettingValue::ofInt(501)}});
    AppEnvironment& env = h.make({true, true});
    // Runs whatever construction may have queued. Without this, the checks that nothing was
    // started could pass merely because the work had not had its turn yet.
    h.scheduler.runUntilIdle();
    // The store opens (in memory here) but nothing is done with it before start.
    EXPECT_TRUE(env.store().isOpen());
    EXPECT_TRUE(h.messages("History").empty());
    // No keyboard watch and no microphone start may come from construction alone. Both belong to
    // the start, which make() does not perform.
    EXPECT_EQ(h.keyboard->watchersMade(), 0u);
    EXPECT_EQ(h.microphone->startCount(), 0);
    std::vector<InsertionStrategy> strategies;
    for (const auto& inserter : env.inserters()) strategies.push_back(inserter->strategy());
    // The order is part of the contract, not just the set of four. The lookup by index below
    // relies on it, with paste at position 1.
    EXPECT_THAT(strategies, ElementsAre(InsertionStrategy::accessibilityWrite, InsertionStrategy::paste,
                                        InsertionStrategy::typedUnicode, InsertionStrategy::copyOnly));
    auto paste = std::dynamic_pointer_cast<PasteboardInserter>(env.inserters()[1]);
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->restoreDelay(), milliseconds(501));
}

TEST(AppEnvironmentConstruction, CaptureOptionsComeFromTheSettings) {
    EnvironmentHarness h({{"trigger.alwaysReady", SettingValue::ofBool(true)},
                          {"dictation.focusOnMyVoice", SettingValue::ofBool(true)}});
    h.make();
    // The options are worked out from the settings at the moment of the call, so the test asks the
    // factory directly and does not need to look inside the running capture engine.
    AudioCaptureEngine::Options options = EnvironmentFactories::captureOptions(*h.settings);
    EXPECT_TRUE(options.alwaysReady);
    EXPECT_TRUE(options.voiceProcessing);
    EXPECT_EQ(options.preRoll, milliseconds(450));
    EXPECT_EQ(options.ringCapacity, seconds(1));
    // A zero window is expected here although alwaysReady is on: the pre-roll of 450 ms and the
    // ring of one second do not bring a warm window with them.
    EXPECT_EQ(options.ringWarmWindow, Duration{});
    EXPECT_EQ(options.inputDeviceUID, std::nullopt); // the empty stored identifier
    // A second call after the change sees the new device. An empty identifier becomes no value at
    // all, while "usb-mic" is passed on as it is.
    h.settings->inputDeviceUID = "usb-mic";
    EXPECT_EQ(EnvironmentFactories::captureOptions(*h.settings).inputDeviceUID, "usb-mic");
}

TEST(AppEnvironmentConstruction, TheTriggerHintSaysWhatToHoldOrWhatIsMissing) {
    const std::string name = "right Alt";
    EXPECT_EQ(AppEnvironment::triggerHintText(name, A::available()), "Hold right Alt to dictate");
    // A missing accessibility grant still gives the normal hint, because the trigger can be held
    // without it. Missing keyboard access, by contrast, replaces the hint with what the user has
    // to do.
    EXPECT_EQ(AppEnvironment::triggerHintText(name, A::missingAccessibilityPermission()), "Hold right Alt to dictate");
    EXPECT_EQ(AppEnvironment::triggerHintText(name, A::missingInputMonitoringPermission()),
              "Let Quillotte read the keyboard first");
    EXPECT_EQ(AppEnvironment::triggerHintText(name, A::needsRestartToTypeIntoOtherApps()),
              "Restart Quillotte to finish setting up");
    // The reason given to unavailable() is appended after the colon word for word, so it has to
    // read well as the end of a sentence.
    EXPECT_EQ(AppEnvironment::triggerHintText(name, A::unavailable("no keyboard to watch")),
              "The trigger is not running: no keyboard to watch");
}

// --- Start-up ---

TEST(AppEnvironmentStart, StartsTheTriggerWarmsTheEngineAndSaysWhatItStartedWith) {
    EnvironmentHarness h;
    AppEnvironment& env = h.started();
    // One line sums up the build, the speech engine and the clean-up engine. It names the engines
    // in use, which may differ from what is stored.
    EXPECT_TRUE(h.logged("started, build Direct (release), speech apple.dictation-transcriber, cleanup rule-based"));
    EXPECT_EQ(h.keyboard->watchersMade(), 1u);
    EXPECT_EQ(env.trigger().hotkeyProblem.get(), std::nullopt);
    EXPECT_TRUE(env.trigger().isObservingWake.get());
    // Two seconds are enough for the warm-up to end and for its notice to arrive. The ASSERT that
    // follows protects the index into the list of notices.
    h.scheduler.advance(seconds(2));
    ASSERT_EQ(h.pill().notices().size(), 1u);
    // A new user's trigger, named as a Linux keyboard names it.
    EXPECT_EQ(h.pill().notices()[0].text, "Ready. Hold right Alt to dictate.");
    EXPECT_EQ(env.trigger().triggerHint(), "Hold right Alt to dictate");
    // The ready notice goes away by itself, unlike the preparing notice of a cold load, which
    // stays until another one replaces it.
    EXPECT_FALSE(h.pill().notices()[0].staysUntilReplaced);
    EXPECT_EQ(h.pill().notices()[0].symbol, "waveform");
    EXPECT_EQ(env.speech().whisperModel.get(), WhisperModelState::notDownloaded());
}

TEST(AppEnvironmentStart, AFoundWhisperModelIsReadyUnderItsFolderNameWhenNoVariantIsStored) {
    EnvironmentHarness h;
    // The model's folder and size are set before the start, because that is when the state is
    // first read. The name shown is the last part of the path, here "large-v3-turbo".
    h.whisper->folder = "/models/large-v3-turbo";
    h.whisper->bytes = 1234;
    AppEnvironment& env = h.started();
    EXPECT_EQ(env.speech().whisperModel.get(), WhisperModelState::ready("large-v3-turbo", 1234));
    // Removing the folder is not noticed by itself. The state turns to notDownloaded when
    // refresh() looks at the disk again.
    h.whisper->folder.reset();
    env.speech().whisperModelDownloads().refresh();
    EXPECT_EQ(env.speech().whisperModel.get(), WhisperModelState::notDownloaded());
}

// --- The trigger and the grants ---

// A start that failed for no missing grant is not retried by a wake or by a
// settings re-apply: the wake only rebuilds a running tap.
TEST(AppEnvironmentTrigger, AStartThatFailsWithNoGrantMissingSaysWhyAndIsNotRetried) {
    EnvironmentHarness h;
    // Listening is still permitted here, but making the watch fails. That separates a broken
    // keyboard watch from a missing grant, and the two are handled differently.
    h.keyboard->setWatcherCreationFails(true);
    AppEnvironment& env = h.started();
    ASSERT_TRUE(env.trigger().hotkeyProblem.get());
    EXPECT_TRUE(env.trigger().hotkeyProblem.get()->is<A::Unavailable>());
    EXPECT_NE(env.trigger().triggerHint(), "Hold right Alt to dictate");
    EXPECT_TRUE(h.logged("the trigger is not running: the keyboard watch could not be made (tapCreationFailed)"));
    // There is no grant to wait for, so no watcher may be polling for one. A watcher here would
    // start the trigger later and hide the reason.
    EXPECT_FALSE(env.trigger().grantWatcher.get());

    // From here on a watch could be made, so any retry by the wake or by the settings re-apply
    // would succeed and show up as a live watcher below.
    h.keyboard->setWatcherCreationFails(false);
    h.wake->wake();
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.logged("woke, rebuilding the event tap"));
    // The choice of engine has not changed; the call stands for a settings re-apply, which must
    // leave the failed trigger alone.
    env.switchSpeechEngine();
    h.scheduler.advance(seconds(5));
    ASSERT_TRUE(env.trigger().hotkeyProblem.get());
    EXPECT_TRUE(env.trigger().hotkeyProblem.get()->is<A::Unavailable>());
    // Zero live watchers shows that the wake's rebuild did nothing without a running tap, although
    // its message was logged.
    EXPECT_EQ(h.keyboard->liveWatchers(), 0u);

    // A later start, as the set-up's own call, does start it.
    env.trigger().startTrigger();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(env.trigger().hotkeyProblem.get(), std::nullopt);
    EXPECT_EQ(h.keyboard->liveWatchers(), 1u);
}

TEST(AppEnvironmentTrigger, InputMonitoringGrantedLaterStartsTheTriggerWithoutARestart) {
    EnvironmentHarness h;
    h.keyboard->setListenAccess({platform::ListenAccess::Status::denied, "not in the input group"});
    AppEnvironment& env = h.started();
    EXPECT_EQ(env.trigger().hotkeyProblem.get(), A::missingInputMonitoringPermission());
    EXPECT_EQ(env.trigger().triggerHint(), "Let Quillotte read the keyboard first");
    ASSERT_TRUE(env.trigger().grantWatcher.get());
    // Three seconds without a change must neither end the watcher nor start the trigger.
    h.scheduler.advance(seconds(3));
    EXPECT_TRUE(env.trigger().grantWatcher.get()); // still waiting

    h.keyboard->setListenAccess({platform::ListenAccess::Status::granted, ""});
    // One second of fake time is enough for the watcher to see the new access. It then starts the
    // trigger and removes itself, which leaves one live keyboard watch.
    h.scheduler.advance(seconds(1));
    EXPECT_TRUE(h.logged("Input Monitoring granted, starting the trigger"));
    EXPECT_EQ(env.trigger().hotkeyProblem.get(), std::nullopt);
    EXPECT_FALSE(env.trigger().grantWatcher.get());
    EXPECT_EQ(h.keyboard->liveWatchers(), 1u);
}

TEST(AppEnvironmentTrigger, WithoutThePostEventRightTheAccessibilityGrantIsWatchedAndAskedForOnce) {
    EnvironmentHarness h;
    // The ability to post keys and the accessibility trust are set separately, because the
    // outcomes differ: neither means a missing grant, and trust without posting means a restart is
    // needed.
    h.keys->setCanPost(false);
    h.fields->setTrusted(false);
    AppEnvironment& env = h.started();
    EXPECT_EQ(env.trigger().hotkeyProblem.get(), A::missingAccessibilityPermission());
    EXPECT_TRUE(env.trigger().didAskForAccessibility.get());
    ASSERT_TRUE(env.trigger().postEventWatcher.get());
    // A second check while the first request is still open must not ask again. The prompt is
    // counted by its log line, which has to appear exactly once.
    env.trigger().checkPostEventRight();
    const auto prompts = h.logs->messages("Permissions");
    EXPECT_EQ(std::count_if(prompts.begin(), prompts.end(),
                            [](const std::string& m) { return m.starts_with("accessibility is off"); }),
              1);

    // Accessibility on, but keys still cannot be posted: only a restart helps.
    h.fields->setTrusted(true);
    h.scheduler.advance(seconds(1));
    EXPECT_EQ(env.trigger().hotkeyProblem.get(), A::needsRestartToTypeIntoOtherApps());
    EXPECT_EQ(env.trigger().triggerHint(), "Restart Quillotte to finish setting up");
    // Waiting longer would not help in this state, so the watcher ends instead of polling until
    // the program quits.
    EXPECT_FALSE(env.trigger().postEventWatcher.get());
    EXPECT_TRUE(h.logged("insertion: accessibility=true postEvent=false, a restart is needed"));
}

TEST(AppEnvironmentTrigger, PostingGrantedWhileWatchingClearsTheProblem) {
    EnvironmentHarness h;
    h.keys->setCanPost(false);
    h.fields->setTrusted(false);
    AppEnvironment& env = h.started();
    // Trust stays false on purpose. Being able to post keys is what decides, so the problem clears
    // and the watcher ends without the trust flag ever changing.
    h.keys->setCanPost(true);
    h.scheduler.advance(seconds(1));
    EXPECT_EQ(env.trigger().hotkeyProblem.get(), std::nullopt);
    EXPECT_TRUE(h.logged("Accessibility granted, text can be typed into other apps"));
    EXPECT_FALSE(env.trigger().postEventWatcher.get());
}

// --- The speech engine's warm-up ---

TEST(AppEnvironmentWarmUp, AColdLoadShowsItsProgressAndThePreparingNoticeUntilTheOutcome) {
    EnvironmentHarness h;
    AppEnvironment& env = h.make();
    // The fake engine sleeps on the scheduler's clock, so its loading time passes when the test
    // advances time and the test does not really wait.
    auto engine = std::make_shared<testing::WarmUpEngine>(h.scheduler.continuousClock());
    // A cold plan is what makes the service publish a preparation with an estimate. The estimate
    // of 25 s comes from the plan and is independent of the 5 s this engine really takes.
    engine->plan = SpeechModelPreparationPlan::coldDefault;
    engine->preparing = seconds(5);
    // The first argument says whether the outcome is announced on the pill. The engine is handed
    // in directly, so the one the environment built plays no part.
    env.speech().warmUpSpeechEngine(true, engine);
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(env.speech().speechModelPreparation.get());
    EXPECT_EQ(env.speech().speechModelPreparation.get()->estimate, seconds(25));
    EXPECT_TRUE(h.logged("loading the speech model for the first time, about 25.0 s"));
    h.scheduler.advance(seconds(1));
    ASSERT_EQ(h.pill().notices().size(), 1u);
    EXPECT_EQ(h.pill().notices()[0].text, "Preparing the speech model…");
    EXPECT_TRUE(h.pill().notices()[0].staysUntilReplaced);
    // A window that opens meanwhile does not hide the outcome.
    h.surfaceVisible = true;
    // One second has passed already, so this brings the total to six and the five-second load is
    // over. The progress is cleared and the second notice reports the outcome.
    h.scheduler.advance(seconds(5));
    EXPECT_EQ(env.speech().speechModelPreparation.get(), std::nullopt);
    ASSERT_EQ(h.pill().notices().size(), 2u);
    EXPECT_TRUE(h.pill().notices()[1].text.starts_with("Ready. Hold "));
}

TEST(AppEnvironmentWarmUp, AQuickLoadWithAWindowOpenShowsNothingAndAFailureIsSaid) {
    EnvironmentHarness h;
    AppEnvironment& env = h.make();
    auto engine = std::make_shared<testing::WarmUpEngine>(h.scheduler.continuousClock());
    // With a window visible, a quick and successful load needs no notice. In the test above, the
    // outcome is shown in spite of an open window because the preparing notice was already up and
    // had to be replaced.
    h.surfaceVisible = true;
    env.speech().warmUpSpeechEngine(true, engine);
    h.scheduler.advance(seconds(2));
    EXPECT_TRUE(h.pill().notices().empty());

    h.surfaceVisible = false;
    // The same engine object is used again and now fails, so the notice and the log line below
    // come from this second warm-up.
    engine->failure = SpeechEngineError::modelUnavailable();
    env.speech().warmUpSpeechEngine(true, engine);
    h.scheduler.advance(seconds(2));
    ASSERT_EQ(h.pill().notices().size(), 1u);
    EXPECT_EQ(h.pill().notices()[0].text, "The speech model did not load. Choose it again in Settings › Speech.")
        << "the pane that holds the speech model, by the name its sidebar shows";
    EXPECT_TRUE(h.logged("speech engine warm-up failed: modelUnavailable"));
    // Without announcing (an engine switch), nothing is shown at all.
    env.speech().warmUpSpeechEngine(false, engine);
    h.scheduler.advance(seconds(2));
    EXPECT_EQ(h.pill().notices().size(), 1u);
}

// The clock and the time are parameters because a coroutine keeps copies of its parameters in its
// own frame. A lambda written as a coroutine would read its captures from the closure object,
// which may be gone when the sleep ends.
Task<void> loadsFor(ContinuousClock* clock, Duration time) {
    // A cancelled sleep counts as finished, so the result is dropped and the task ends normally
    // either way.
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, time);
    (void)slept;
}

// The clean-up's word model still loading when the engine is warm: "Ready"
// and the warm-up's end wait for it, so the first dictation finds nothing
// still loading.
TEST(AppEnvironmentWarmUp, ReadyWaitsForWhatTheFirstDictationNeedsBesideTheEngine) {
    EnvironmentHarness h;
    ContinuousClock* clock = &h.scheduler.continuousClock();
    // This lambda is an ordinary function that returns the task, so its captured clock is read
    // before the coroutine first suspends.
    h.loadedAhead = [clock] { return loadsFor(clock, seconds(3)); };
    AppEnvironment& env = h.make();
    auto engine = std::make_shared<testing::WarmUpEngine>(h.scheduler.continuousClock());
    env.speech().warmUpSpeechEngine(true, engine);
    // The checks fall at 0.5 s, 2.9 s and 3.1 s around the three-second load. By the first one the
    // engine has been prepared, yet the warm-up has no outcome because the other load is still
    // running.
    h.scheduler.advance(milliseconds(500));
    EXPECT_EQ(engine->prepares, 1);
    EXPECT_FALSE(env.speech().speechWarmUp.get().has_value());
    h.scheduler.advance(milliseconds(2400));
    EXPECT_FALSE(env.speech().speechWarmUp.get().has_value());
    // Notices may appear while waiting, but none of them may say that dictation is ready.
    for (const auto& notice : h.pill().notices()) EXPECT_FALSE(notice.text.starts_with("Ready. Hold ")) << notice.text;
    h.scheduler.advance(milliseconds(200));
    ASSERT_TRUE(env.speech().speechWarmUp.get());
    // The outcome carries an optional failure. Having an outcome without a failure means success,
    // while having no outcome means that the warm-up has not ended.
    EXPECT_EQ(env.speech().speechWarmUp.get()->failure, std::nullopt);
    ASSERT_FALSE(h.pill().notices().empty());
    EXPECT_TRUE(h.pill().notices().back().text.starts_with("Ready. Hold "));
}

// --- Settings re-apply and engine replacement ---

TEST(AppEnvironmentSettings, AnUnchangedEngineChoiceNeverRebuildsTheEngine) {
    // Nothing stored: the settings read the catalogue's default while the
    // dictation transcriber runs; both sides resolve the same engine.
    EnvironmentHarness h;
    AppEnvironment& env = h.started();
    // Keeps the first engine alive for the comparison, so a rebuilt engine could not end up at the
    // same address and pass as the old one.
    const auto engine = env.speech().speechEngine.get();
    env.switchSpeechEngine();
    // Called twice, since a first call that stored or changed something could make the second one
    // see a difference.
    env.switchSpeechEngine();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(env.speech().speechEngine.get(), engine);
    for (const std::string& m : h.messages()) EXPECT_FALSE(m.starts_with("speech engine switched to")) << m;
}

TEST(AppEnvironmentSettings, AChangedChoiceReplacesTheEngineEverywhereBeforeItWarms) {
    EnvironmentHarness h;
    AppEnvironment& env = h.started();
    int notified = 0;
    // Counts the changes of the published engine. One switch must give exactly one notification,
    // without a passing empty or default engine in between.
    auto subscription = env.speech().speechEngine.subscribe([&](const auto&) { ++notified; });
    h.settings->speechEngineIdentifier = std::string(appleSpeechTranscriberIdentifier);
    env.switchSpeechEngine();
    // The scheduler has not run since the switch, so these checks show that the service and the
    // coordinator both hold the new engine before any warm-up work gets its turn.
    EXPECT_EQ(env.speech().speechEngine.get()->identifier(), appleSpeechTranscriberIdentifier);
    EXPECT_EQ(env.coordinator()->speechEngine(), env.speech().speechEngine.get());
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(h.logged("speech engine switched to apple.speech-transcriber"));
    // Whatever notices the start produced are counted first, so the comparison after three seconds
    // concerns the switch alone.
    const std::size_t notices = h.pill().notices().size();
    h.scheduler.advance(seconds(3));
    EXPECT_EQ(h.pill().notices().size(), notices); // no notice after a switch
}

// --- Whisper model download ---

TEST(AppEnvironmentWhisper, OneDownloadAtATimeWithProgressThatStopsWithTheDownload) {
    EnvironmentHarness h;
    AppEnvironment& env = h.started();
    int changes = 0;
    // Counts published states, not calls. Two are expected: downloading at 0 and downloading at
    // 0.5. The second download() and the repeated 0.5 must add none.
    auto subscription = env.speech().whisperModel.subscribe([&](const auto&) { ++changes; });
    env.speech().whisperModelDownloads().download();
    env.speech().whisperModelDownloads().download();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.whisper->downloads, 1);
    EXPECT_EQ(env.speech().whisperModel.get(), WhisperModelState::downloading(0));
    h.whisper->progress(0.5);
    h.whisper->progress(0.5);
    h.scheduler.runUntilIdle();
    EXPECT_EQ(env.speech().whisperModel.get(), WhisperModelState::downloading(0.5));
    EXPECT_EQ(changes, 2);

    // The fake download waits until the test supplies an answer. This one is a failure, whose
    // message ends up inside the text shown to the user.
    h.whisper->answer->yield(tl::unexpected(AnyError::foreign("hub", 7, "the hub did not answer")));
    h.scheduler.runUntilIdle();
    EXPECT_EQ(env.speech().whisperModel.get(),
              WhisperModelState::failed(
                  "The download stopped: the hub did not answer. To try once more, try the download again."));
    // A progress report may still arrive after the failure. It must not turn the failed state back
    // into a running download.
    h.whisper->progress(0.9);
    h.scheduler.runUntilIdle();
    EXPECT_EQ(env.speech().whisperModel.get(),
              WhisperModelState::failed(
                  "The download stopped: the hub did not answer. To try once more, try the download again."));
}

TEST(AppEnvironmentWhisper, ADownloadWhileAnotherEngineIsChosenKeepsThatEngine) {
    // An explicitly stored choice is what keeps the engine here. The next test runs the same
    // download with nothing stored, and there the engine does change.
    EnvironmentHarness h({{"engine.speech", text("apple.speech-transcriber")}});
    AppEnvironment& env = h.started();
    const auto engine = env.speech().speechEngine.get();
    env.speech().whisperModelDownloads().download();
    h.scheduler.runUntilIdle();
    // The folder appears before the answer is given, because the success is followed by a look at
    // the disk, as the ready state with its name shows.
    h.whisper->folder = "/models/large-v3";
    h.whisper->storedVariant = "large-v3";
    h.whisper->answer->yield(std::filesystem::path("/models/large-v3"));
    h.scheduler.runUntilIdle();
    EXPECT_EQ(env.speech().whisperModel.get(), WhisperModelState::ready("large-v3", 0));
    EXPECT_TRUE(h.logged("Whisper model downloaded"));
    EXPECT_EQ(env.speech().speechEngine.get(), engine);
}

TEST(AppEnvironmentWhisper, ADownloadWithNoChoiceStoredMovesToTheWhisperEngine) {
    EnvironmentHarness h;
    AppEnvironment& env = h.started();
    env.speech().whisperModelDownloads().download();
    h.scheduler.runUntilIdle();
    h.whisper->folder = "/models/large-v3";
    h.whisper->answer->yield(std::filesystem::path("/models/large-v3"));
    h.scheduler.runUntilIdle();
    // The stored choice is empty, so the default is worked out again and a model on disk makes it
    // Whisper. This is the same rule as in the construction table, where a folder alone changed
    // the engine.
    EXPECT_TRUE(std::dynamic_pointer_cast<AbsentWhisperEngine>(env.speech().speechEngine.get()));
    EXPECT_EQ(env.coordinator()->speechEngine(), env.speech().speechEngine.get());
}

// --- Session bindings and the tray symbol ---

TEST(AppEnvironmentBindings, OtherAudioIsTurnedDownOnlyWhileListening) {
    for (const bool ducks : {true, false}) {
        SCOPED_TRACE(ducks ? "ducking on" : "ducking off");
        EnvironmentHarness h({{"dictation.duckOtherAudio", SettingValue::ofBool(ducks)}});
        // A default output device with a known volume is needed, or there would be nothing to turn
        // down and the case with ducking on could not be told from the other.
        h.volumes->setDevice(3, {std::string("speakers"), std::nullopt, 0.8f});
        h.volumes->setDefaultDevice(3);
        AppEnvironment& env = h.started();
        // The press alone does not start listening; the hold threshold has to be reached as well.
        // The pair recurs below wherever a test needs a listening session.
        SessionMachineSeam::apply(*env.coordinator(), SessionEvent::triggerPressed());
        SessionMachineSeam::apply(*env.coordinator(), SessionEvent::holdThresholdReached());
        h.scheduler.runUntilIdle();
        EXPECT_EQ(env.audioDucker()->hasTurnedDown(), ducks);
        const auto writes = h.volumes->writes().size();
        SessionMachineSeam::apply(*env.coordinator(), SessionEvent::triggerReleased());
        h.scheduler.runUntilIdle();
        EXPECT_FALSE(env.audioDucker()->hasTurnedDown());
        // With ducking on, the release adds exactly one write to those already made. With ducking
        // off the total stays at 0, so the device was not touched at any point.
        EXPECT_EQ(h.volumes->writes().size(), ducks ? writes + 1 : 0u);
        // The pill follows the session wherever it went.
        EXPECT_EQ(h.pill().view().state, env.coordinator()->sessionState());
    }
}

// The setting is read when the session changes, not followed by itself:
// while the user speaks the waveform changes many times a second.
TEST(AppEnvironmentBindings, TheDuckingSettingIsReadAtTheSessionsNextChange) {
    EnvironmentHarness h({{"dictation.duckOtherAudio", SettingValue::ofBool(false)}});
    h.volumes->setDevice(3, {std::string("speakers"), std::nullopt, 0.8f});
    h.volumes->setDefaultDevice(3);
    AppEnvironment& env = h.started();
    SessionMachineSeam::apply(*env.coordinator(), SessionEvent::triggerPressed());
    SessionMachineSeam::apply(*env.coordinator(), SessionEvent::holdThresholdReached());
    h.scheduler.runUntilIdle();
    // The change alone has no effect, even after the queue has run, although the session is
    // listening and the setting is now on.
    env.settings().duckOtherAudio = true;
    h.scheduler.runUntilIdle();
    EXPECT_FALSE(env.audioDucker()->hasTurnedDown());
    // Stands for the next session change by running the binding directly. It reads the setting
    // afresh and turns the audio down in the middle of the session.
    env.sessionStatus().bindAudioDucker();
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(env.audioDucker()->hasTurnedDown());
    // The session leaves listening again, so the test does not end with the audio turned down.
    SessionMachineSeam::apply(*env.coordinator(), SessionEvent::triggerReleased());
    h.scheduler.runUntilIdle();
}

TEST(AppEnvironmentBindings, TheSymbolAndTitleFollowTheSession) {
    EnvironmentHarness h;
    AppEnvironment& env = h.started();
    const auto& c = env.coordinator();
    EXPECT_EQ(env.menuBarSymbolName(), "waveform");
    EXPECT_EQ(env.menuBarAccessibilityTitle(), "Quillotte");
    SessionMachineSeam::apply(*c, SessionEvent::triggerPressed());
    SessionMachineSeam::apply(*c, SessionEvent::holdThresholdReached());
    // Symbol and title are worked out from the session state when asked for, so they are right at
    // once, without a run of the scheduler.
    EXPECT_EQ(env.menuBarSymbolName(), "waveform.badge.mic");
    EXPECT_EQ(env.menuBarAccessibilityTitle(), "Quillotte, running");
    // Failures enter by their own call and not as an ordinary event. The error symbol is the same
    // as for a blocked insertion; the titles tell the two apart.
    SessionMachineSeam::fail(*c, SessionError::microphoneUnavailable());
    EXPECT_EQ(env.menuBarSymbolName(), "waveform.badge.exclamationmark");
    EXPECT_EQ(env.menuBarAccessibilityTitle(), "Quillotte, something went wrong");
    h.scheduler.runUntilIdle();

    // A text kept from the field says where it went, and says so when the
    // clipboard refused it as well.
    for (const auto& [reason, title] : std::vector<std::pair<BlockedInsertionReason, std::string>>{
             {BlockedInsertionReason::secureTextField(), "Quillotte, the text was copied instead"},
             {BlockedInsertionReason::copyFailed(), "Quillotte, the text could not be copied"}}) {
        // The dismissal clears what came before, the error in the first round and the blocked
        // insertion in the second. After it the press can begin a new session.
        SessionMachineSeam::apply(*c, SessionEvent::dismissRequested());
        SessionMachineSeam::apply(*c, SessionEvent::triggerPressed());
        SessionMachineSeam::apply(*c, SessionEvent::holdThresholdReached());
        SessionMachineSeam::apply(*c, SessionEvent::triggerReleased());
        // The events follow the path of a real dictation: transcript, cleaned text, then the
        // insertion's refusal. The state is asserted first, so that a change in this order is
        // reported as such and not as a wrong title.
        SessionMachineSeam::apply(*c, SessionEvent::transcriptFinalised("go forward"));
        SessionMachineSeam::apply(*c, SessionEvent::cleanupSucceeded("Go forward."));
        SessionMachineSeam::apply(*c, SessionEvent::insertionBlocked("Go forward.", reason));
        ASSERT_TRUE(c->sessionState().is<SessionState::BlockedInsertion>()) << title;
        EXPECT_EQ(env.menuBarSymbolName(), "waveform.badge.exclamationmark");
        EXPECT_EQ(env.menuBarAccessibilityTitle(), title);
        // The insertion the events started runs out while everything it uses is there.
        h.scheduler.advance(seconds(30));
        h.scheduler.runUntilIdle();
    }
    c->setPaused(true);
    EXPECT_EQ(env.menuBarSymbolName(), "waveform.slash");
    EXPECT_EQ(env.menuBarAccessibilityTitle(), "Quillotte, paused");
    h.scheduler.runUntilIdle();
}

// --- Set-up resume and restart ---

TEST(AppEnvironmentSetup, AStepStoredBeforeARestartOpensOnceAndIsCleared) {
    // The number 4 is the accessibility step, by the same numbering that runs from 1 for welcome
    // to 6 for done.
    EnvironmentHarness h({{"onboarding.pendingStepAfterRestart", SettingValue::ofInt(4)}});
    AppEnvironment& env = h.started();
    int opened = 0;
    // The false marks this opener as not preferred, so a preferred one may take its place later.
    // Here it is the one available and therefore used.
    env.setup().setSetupWindowOpener([&] { ++opened; }, false);
    h.scheduler.runUntilIdle();
    EXPECT_EQ(opened, 0); // the launch has not finished
    env.setup().setLaunchFinished();
    env.setup().resumeSetupAfterLaunch();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(env.setup().pendingOnboardingStep.get(), OnboardingStep::accessibility);
    // The stored step is cleared as soon as set-up opens, so the next launch does not resume it
    // again. Zero lies outside the steps and is read as none.
    EXPECT_EQ(h.settings->pendingSetupStepAfterRestart.get(), 0);
    EXPECT_TRUE(h.logged("setup resumes at step 4 after a restart"));
    env.setup().resumeSetupAfterLaunch(); // never completed: shown once this launch already
    EXPECT_EQ(opened, 1);
}

TEST(AppEnvironmentSetup, ACompletedSetUpThatLostAGrantOpensAtThatStepEveryTime) {
    EnvironmentHarness h({{"onboarding.completed", SettingValue::ofBool(true)}});
    h.keyboard->setListenAccess({platform::ListenAccess::Status::denied, "not in the input group"});
    AppEnvironment& env = h.started();
    // The launch is marked as finished before the opener is registered, the reverse of the test
    // above, so that the registration itself can lead to a resume.
    env.setup().setLaunchFinished();
    int opened = 0;
    env.setup().setSetupWindowOpener([&] { ++opened; }, true);
    // Adds 100 so that one use of the wrong opener stands out: the total would be above 100 and
    // could not be taken for an extra normal opening.
    env.setup().setSetupWindowOpener([&] { opened += 100; }, false); // never replaces the preferred one
    h.scheduler.runUntilIdle();
    env.setup().resumeSetupAfterLaunch();
    // One opening comes from the registration's own resume and one from the explicit call. A
    // completed set-up is not limited to once per launch, as long as the grant is missing.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(env.setup().pendingOnboardingStep.get(), OnboardingStep::inputMonitoring);
}

TEST(AppEnvironmentSetup, TheRootResumesSetUpAndDownloadsTheModelThroughItsServices) {
    EnvironmentHarness h({{"onboarding.pendingStepAfterRestart", SettingValue::ofInt(4)}});
    AppEnvironment& env = h.started();
    env.setup().setLaunchFinished();
    int opened = 0;
    // The calls go through the root object here and not through setup() and speech(), which shows
    // that it forwards them and shares the same state.
    env.setSetupWindowOpener([&] { ++opened; }, true);
    EXPECT_EQ(opened, 0); // the registration resumes set-up in a later job
    h.scheduler.runUntilIdle();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(env.pendingOnboardingStep().get(), OnboardingStep::accessibility);
    // Set-up was not completed, so the second request in the same launch is ignored and the count
    // stays at 1.
    env.resumeSetupAfterLaunch();
    EXPECT_EQ(opened, 1);

    env.downloadWhisperModel();
    env.downloadWhisperModel();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.whisper->downloads, 1);
    EXPECT_EQ(env.whisperModel().get(), AppEnvironment::WhisperModelState::downloading(0));
    EXPECT_EQ(env.speech().whisperModel.get(), env.whisperModel().get());
    // The download ends, so that no work is left waiting.
    h.whisper->answer->yield(tl::unexpected(AnyError::foreign("hub", 7, "the hub did not answer")));
    h.scheduler.runUntilIdle();
}

TEST(AppEnvironmentSetup, StoredStepsOutsideTheStepsAreNone) {
    // The values just outside the range are the interesting ones: 0 is what a cleared step leaves
    // behind, and 7 lies one past the last step.
    for (const std::int64_t stored : {-1, 0, 7})
        EXPECT_EQ(onboardingStepFromStoredValue(stored), std::nullopt) << stored;
    EXPECT_EQ(onboardingStepFromStoredValue(1), OnboardingStep::welcome);
    EXPECT_EQ(onboardingStepFromStoredValue(6), OnboardingStep::done);
}

TEST(AppEnvironmentSetup, TheRestartStartsTheProgramFromAnArgumentVectorAndQuits) {
    EnvironmentHarness h;
    AppEnvironment& env = h.started();
    env.relauncher().relaunch();
    ASSERT_EQ(h.launcher->launches.size(), 1u);
    EXPECT_EQ(h.launcher->launches[0].program, "/usr/bin/quillotte");
    // Flag and process number are separate elements, so no shell has to split or quote them. The
    // number is that of the running process.
    EXPECT_THAT(h.launcher->launches[0].arguments, ElementsAre("--relaunch-after", std::to_string(getpid())));
    EXPECT_EQ(h.terminations, 1);

    // When the relauncher cannot be started the program must not quit, or the user would be left
    // with nothing running. The number of terminations therefore stays at 1.
    h.launcher->failure = 2;
    env.relauncher().relaunch();
    EXPECT_TRUE(h.logged("could not start the relauncher, code 2", "AppRestart"));
    EXPECT_EQ(h.terminations, 1);
}

TEST(AppEnvironmentSetup, ATestRunNeverRestartsOrOpensSetUp) {
    EnvironmentHarness h;
    h.make();
    // The environment was made from the settings object, so it has to go before that object is
    // replaced three lines further down.
    h.environment.reset();
    AppServices services = h.services();
    services.runsUnderTestHost = true;
    // New settings are read from the same storage, so stored values carry over into the second
    // environment.
    h.settings = std::make_unique<AppSettings>(SettingsStore(h.storage));
    h.environment = AppEnvironment::make(*h.settings, services, {false, true});
    h.environment->setup().setLaunchFinished();
    int opened = 0;
    // Launch finished and a preferred opener present would normally be enough to open set-up. The
    // test-host flag is what holds it back.
    h.environment->setup().setSetupWindowOpener([&] { ++opened; }, true);
    h.scheduler.runUntilIdle();
    h.environment->relauncher().relaunch();
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(h.launcher->launches.empty());
    EXPECT_TRUE(h.logged("not restarting: this process is a test or a screenshot run", "AppRestart"));
}

TEST(AppEnvironmentSetup, TheLoginItemFollowsTheSetting) {
    EnvironmentHarness h;
    AppEnvironment& env = h.started();
    // The registration is empty when no login item exists, and otherwise holds the path of the
    // program to start.
    EXPECT_FALSE(h.loginItem->registered);
    h.settings->launchAtLogin = true;
    // The change of the setting is carried out once the queue has run, so each switch is followed
    // by a run before the result is read.
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.loginItem->registered, std::filesystem::path("/usr/bin/quillotte"));
    h.settings->launchAtLogin = false;
    h.scheduler.runUntilIdle();
    EXPECT_FALSE(h.loginItem->registered);
    (void)env;
}

} // namespace
} // namespace quillotte

// --- The pill and the underline on screen ---

namespace quillotte {
namespace {

// Remembers the last frame, order state and environment it was given, so the tests can read what a
// real window would show. Mouse handling is accepted and ignored.
struct FakePillPanel final : PillPanel {
    ScreenRect shownAt;
    bool orderedIn = false;
    void setFrame(const ScreenRect& frame) override { shownAt = frame; }
    ScreenRect frame() const override { return shownAt; }
    void orderFront() override { orderedIn = true; }
    void orderOut() override { orderedIn = false; }
    bool isOrderedIn() const override { return orderedIn; }
    void setIgnoresMouseEvents(bool) override {}
    void setEnvironment(const ViewEnvironment& e) override { environment = e; }
    ViewEnvironment environment;
};

// One screen of 1280 by 800 whose corner is at zero, which puts the horizontal centre at 640.
// Observers are dropped, so no screen change is ever reported.
struct FakePillScreens final : PillScreens {
    std::optional<ScreenRect> mainVisibleFrame() override { return ScreenRect{0, 0, 1280, 800}; }
    void observe(std::function<void()>) override {}
};

// Writes each flash into a list owned by the harness, since the window itself belongs to the code
// that asked for it. The rectangle recorded is the last one set before the flash.
struct FakeUnderline final : UnderlineWindow {
    std::vector<UnderlineRect>* flashes;
    UnderlineRect at;
    explicit FakeUnderline(std::vector<UnderlineRect>* f) : flashes(f) {}
    void setFrame(const UnderlineRect& frame) override { at = frame; }
    void flash() override { flashes->push_back(at); }
    void orderOut() override {}
};

// Adds the on-screen parts to the harness. They are filled in by the constructor, so they are in
// place before started() builds the environment.
struct PanelHarness : testing::EnvironmentHarness {
    FakePillPanel* pillPanel = nullptr;
    std::vector<UnderlineRect> flashes;

    PanelHarness() {
        AppPanels p;
        p.makePillPanel = [this](PillPanelController&) {
            auto panel = std::make_unique<FakePillPanel>();
            // A borrowed pointer, taken before ownership passes to the caller. It stays null until
            // a panel is made, which is why the tests check it before use.
            pillPanel = panel.get();
            // The conversion is spelled out so that the lambda returns a pointer to the interface
            // and not to the fake.
            return std::unique_ptr<PillPanel>(std::move(panel));
        };
        p.pillScreens = std::make_shared<FakePillScreens>();
        p.makeUnderlineWindow = [this] { return std::make_unique<FakeUnderline>(&flashes); };
        p.screenFrames = [] { return std::vector<UnderlineRect>{{0, 0, 1280, 800}}; };
        // Matches the height of the one screen, so that positions counted from the top and from
        // the bottom refer to the same display.
        p.primaryMaxY = [] { return 800.0; };
        panels = std::move(p);
    }
};

TEST(AppEnvironmentPill, ThePillOnScreenFollowsTheSessionAndItsButtonsReachTheCoordinator) {
    PanelHarness h;
    // The storage is written before the start, so the model already has the stored appearance when
    // it is first read.
    h.storage->setValue(SettingValue::ofString("plainMaterial"), "appearance.pillAppearance");
    AppEnvironment& env = h.started();
    ASSERT_TRUE(env.pillModel());
    ASSERT_TRUE(env.pillController());
    PillModel& model = *env.pillModel();
    EXPECT_EQ(model.appearance.get(), PillAppearance::plainMaterial);
    // The resting pill is on screen from the start, bottom centre.
    ASSERT_NE(h.pillPanel, nullptr);
    EXPECT_TRUE(h.pillPanel->orderedIn);
    // The left edge plus half the width must be 640, half of the 1280 screen, whatever width the
    // resting pill has.
    EXPECT_DOUBLE_EQ(h.pillPanel->shownAt.x + h.pillPanel->shownAt.width / 2, 640);

    const auto& c = env.coordinator();
    SessionMachineSeam::apply(*c, SessionEvent::triggerPressed());
    SessionMachineSeam::apply(*c, SessionEvent::holdThresholdReached());
    h.scheduler.runUntilIdle();
    EXPECT_EQ(model.state.get(), c->sessionState());
    // The model and the controller keep the state separately, so both are compared with the
    // coordinator's.
    EXPECT_EQ(env.pillController()->currentState().first, c->sessionState());

    // The pill's cancel button ends the session as the user's cancel does.
    model.onCancel.get()();
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.logged("session cancelled by the user", "Coordinator"));
    EXPECT_EQ(model.state.get(), c->sessionState());
    EXPECT_FALSE(model.isVisible.get());

    // Once the environment is gone the buttons do nothing.
    auto onAction = model.onAction.get();
    auto onCancel = model.onCancel.get();
    auto keptModel = env.pillModel();
    auto keptController = env.pillController();
    h.environment.reset();
    h.scheduler.runUntilIdle();
    onAction();
    onCancel();
    EXPECT_EQ(keptController->currentState().first, SessionState::idle());
}

TEST(AppEnvironmentPill, WordsWrittenThroughAccessibilityAreUnderlinedOnlyThen) {
    PanelHarness h;
    AppEnvironment& env = h.started();
    // The process number 4242 ties the frontmost application to the accessibility field set below;
    // the underline has to find the field through it.
    h.workspace->setFrontmostApplication(platform::RunningApplication{"org.example.Editor", 4242, "Editor"});
    platform::FakeAccessibility::Field field;
    // The text has 11 characters and the selection is an empty range at 11, so the caret stands
    // right behind the landed word "there".
    field.text = u"hello there";
    field.selection = platform::TextRange{11, 0};
    field.line = platform::TextRange{0, 11};
    field.lineBounds = platform::ScreenRect{100, 200, 80, 16};
    field.wholeBounds = field.lineBounds;
    h.accessibility->setApplication(4242, field);

    // Typed or pasted text gets no line.
    SessionMachineSeam::landWords(*env.coordinator(), "there", InsertionStrategy::paste, "org.example.Editor");
    h.scheduler.runUntilIdle();
    // The result is ignored because running out of time is the expected end. The wait gives a
    // wrong flash 200 ms to show itself.
    h.scheduler.runUntil([&] { return !h.flashes.empty(); }, std::chrono::milliseconds(200));
    EXPECT_TRUE(h.flashes.empty());

    SessionMachineSeam::landWords(*env.coordinator(), "there", InsertionStrategy::accessibilityWrite,
                                  "org.example.Editor");
    ASSERT_TRUE(h.scheduler.runUntil([&] { return !h.flashes.empty(); }, std::chrono::seconds(5)));
    // Just under the text: the field's rectangle is in top-left coordinates.
    const UnderlineRect line = h.flashes.front();
    // The text begins at 100 and is 80 wide, so the line starts about a point to the left and is
    // wider than the text. Its top lies within 4 of 216, the lower edge at 200 + 16.
    EXPECT_NEAR(line.x, 99, 1.01);
    EXPECT_GT(line.width, 80);
    EXPECT_NEAR(line.y, 200 + 16, 4);
}

// The pill and the underline draw by the application's one environment, the
// one the main window draws by, and follow it while the pill is on screen.
TEST(AppEnvironmentPill, ThePillAndTheUnderlineFollowTheApplicationsEnvironment) {
    PanelHarness h;
    h.storage->setValue(SettingValue::ofString("large"), "appearance.textSize");
    AppEnvironment& env = h.started();
    ASSERT_NE(h.pillPanel, nullptr);
    ASSERT_TRUE(h.pillPanel->orderedIn);
    EXPECT_EQ(h.pillPanel->environment, env.viewEnvironment()->current());
    // The stored size "large" gives a scale of 1.25, and the change to extra large below gives
    // 1.5, without the panel being made again.
    EXPECT_EQ(h.pillPanel->environment.readingScale, 1.25);
    EXPECT_FALSE(h.pillPanel->environment.reduceMotion);

    // The desktop changes while the resting pill is shown.
    h.motion->set(true);
    // Two display flags are set, and three fields of the pill's environment follow them: contrast,
    // transparency and bold text.
    h.display->set({true, true});
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.pillPanel->environment.reduceMotion);
    EXPECT_TRUE(h.pillPanel->environment.increaseContrast);
    EXPECT_TRUE(h.pillPanel->environment.reduceTransparency);
    EXPECT_TRUE(h.pillPanel->environment.boldText);
    env.settings().textSize = TextSizePreference::extraLarge;
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.pillPanel->environment.readingScale, 1.5);

    // Without the resting mark the hidden panel leaves after the reduced delay.
    env.pillModel()->showsRestingIndicator.set(false);
    env.pillController()->present();
    env.pillController()->dismiss();
    // One millisecond short of the delay the removal must still be pending. The next step reaches
    // 200 ms exactly and completes it.
    h.scheduler.advance(milliseconds(199));
    EXPECT_TRUE(env.pillController()->hasPendingOrderOut());
    h.scheduler.advance(milliseconds(1));
    EXPECT_FALSE(env.pillController()->hasPendingOrderOut());

    // Under Reduce Motion no line flashes, even for an accessibility write.
    h.workspace->setFrontmostApplication(platform::RunningApplication{"org.example.Editor", 4242, "Editor"});
    platform::FakeAccessibility::Field field;
    field.text = u"hello there";
    field.selection = platform::TextRange{11, 0};
    field.line = platform::TextRange{0, 11};
    field.lineBounds = platform::ScreenRect{100, 200, 80, 16};
    field.wholeBounds = field.lineBounds;
    h.accessibility->setApplication(4242, field);
    SessionMachineSeam::landWords(*env.coordinator(), "there", InsertionStrategy::accessibilityWrite,
                                  "org.example.Editor");
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.flashes.empty());
    // The same write with motion allowed again does flash. That shows the empty list before came
    // from the motion setting and not from a field that could not be found.
    h.motion->set(false);
    h.scheduler.runUntilIdle();
    SessionMachineSeam::landWords(*env.coordinator(), "there", InsertionStrategy::accessibilityWrite,
                                  "org.example.Editor");
    EXPECT_TRUE(h.scheduler.runUntil([&] { return !h.flashes.empty(); }, std::chrono::seconds(5)));
}

TEST(AppEnvironmentPill, WithoutADisplayThePillOnlyLogsAndNothingIsUnderlined) {
    // The plain harness supplies no panels, so there is neither a pill model nor a controller. The
    // underline object exists all the same and has to cope with having no window.
    EnvironmentHarness h;
    AppEnvironment& env = h.started();
    EXPECT_FALSE(env.pillModel());
    EXPECT_FALSE(env.pillController());
    ASSERT_TRUE(env.caretUnderline());
    h.workspace->setFrontmostApplication(platform::RunningApplication{"org.example.Editor", 4242, "Editor"});
    SessionMachineSeam::landWords(*env.coordinator(), "there", InsertionStrategy::accessibilityWrite,
                                  "org.example.Editor");
    h.scheduler.runUntilIdle();
    // The field is not even asked for its position, since there would be nowhere to draw the line.
    EXPECT_TRUE(h.accessibility->messages().empty());
}

// The History page's empty state names the trigger as every other text
// does: by the keys' printed names, not the stored descriptor's words.
TEST(AppEnvironmentConstruction, TheHistoryPageNamesTheTriggerByItsPrintedKeys) {
    EnvironmentHarness h;
    AppEnvironment& env = h.make();
    // The page gets functions and not finished texts, so the change of trigger made below is seen
    // through the same services object.
    const HistoryPage::Services services = historyPageServices(env);
    ASSERT_TRUE(services.triggerName);
    EXPECT_EQ(services.triggerName(), "right Alt");
    h.settings->triggerKind = TriggerKind::chord;
    // The stored words "control+option" are turned into the printed key names, giving "Ctrl+Alt".
    h.settings->triggerChord = "control+option";
    EXPECT_EQ(services.triggerName(), "Ctrl+Alt") << "read at each drawing";
}

// The history, the insights and the home panel name an application by one
// rule and from one cache for the whole process.
TEST(AppEnvironmentConstruction, EveryPageNamesApplicationsByOneRuleFromOneCache) {
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath("applications"));
    const auto entry = [&](const std::string& id, const std::string& name) {
        // The stream is a temporary, so the file is flushed and closed at the end of the statement
        // and can be read as soon as the helper returns.
        std::ofstream(data.filePath(QString::fromStdString("applications/" + id + ".desktop")).toStdString())
            << "[Desktop Entry]\nType=Application\nName=" << name << "\n";
    };
    // The names are cached for the whole process, so the identifiers are particular to this test.
    // One looked up earlier would answer from the cache and not from these entries.
    entry("org.example.PagesPad", "  Pages Pad.app\t");
    entry("org.example.PagesSketch", "Sketch.APP");
    entry("org.example.PagesBlank", "   ");
    entry("org.example.PagesTool", "Tool Kit");
    entry("com.apple.Terminal", "Not the catalogue's");
    std::ofstream(data.filePath("applications/org.example.PagesClass.desktop").toStdString())
        << "[Desktop Entry]\nName=Classy\nStartupWMClass=pagesclass\n";
    const char* before = std::getenv("XDG_DATA_HOME");
    // The old value is copied, because the pointer from getenv may no longer be valid once setenv
    // has changed the variable.
    const std::string saved = before ? before : "";
    // The directory takes the place of the user's own data directory and has to be set before the
    // first name is looked up.
    setenv("XDG_DATA_HOME", data.path().toUtf8().constData(), 1);

    EnvironmentHarness h;
    AppEnvironment& env = h.make();
    using Name = std::function<std::string(const std::string&)>;
    // Builds the services anew at each call, so the second loop at the end asks freshly made pages
    // and still has to get the cached name.
    const auto places = [&env] {
        return std::vector<std::pair<const char*, Name>>{
            {"history", historyPageServices(env).appName},
            {"insights", insightsPageServices(env).model.appName},
            {"home",
             homePageServices(env, std::make_shared<HomeModel>(nullptr, DailyGoal::dictations(1)), nullptr).appName}};
    };
    // The rows show the rule's edges. The catalogue wins over an entry, so Terminal keeps its
    // name. "  Pages Pad.app" loses its spaces and suffix, but ".APP" in capitals stays. A blank
    // name falls back to the identifier's last part. Case counts in the lookup, so pagestool does
    // not become "Tool Kit". An empty last part is skipped, giving "B" for "a.b.", and just the
    // first letter is raised, also beyond ASCII.
    struct Row {
        const char* identifier;
        const char* name;
    };
    // clang-format off
    const Row rows[] = {
        {"",                         "No app recorded"},
        {"com.apple.Terminal",       "Terminal"},
        {"org.example.PagesPad",     "Pages Pad"},
        {"org.example.PagesSketch",  "Sketch.APP"},
        {"org.example.PagesBlank",   "PagesBlank"},
        {"org.example.pagestool",    "Pagestool"},
        {"pagesclass",               "Pagesclass"},
        {"a.b.",                     "B"},
        {"a.b.\u00e9lan",            "\u00c9lan"},
        {"a.b.mailClient",           "MailClient"},
        {"single",                   "Single"},
    };
    // clang-format on
    for (const auto& [place, name] : places()) {
        ASSERT_TRUE(name) << place;
        for (const Row& row : rows) EXPECT_EQ(name(row.identifier), row.name) << place << ": " << row.identifier;
    }
    // Looked up once per process: a renamed entry is not seen, not even by
    // pages made afterwards.
    entry("org.example.PagesPad", "Renamed");
    // The first loop already asked for this identifier, so the name from then is kept and the
    // rewritten entry is not read.
    for (const auto& [place, name] : places()) EXPECT_EQ(name("org.example.PagesPad"), "Pages Pad") << place;

    // Tests the pointer and not the copied text, because a variable that was set but empty must be
    // put back as empty, while one that was not set must be removed.
    if (before)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace quillotte
