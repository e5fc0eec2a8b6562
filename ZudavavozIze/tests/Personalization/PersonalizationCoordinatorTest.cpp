/*
 * Exercises the coordinator that connects settings, history, learned rules, the speech engine and
 * the custom language model. Edits arrive as events on a bus, become evidence in the store and can
 * lead to a new engine configuration; changed preferences lead there too. Tasks and time run on
 * the harness scheduler, so a test decides when a delayed rebuild is due and how two jobs overlap.
 * An engine or model manager that a test replaces is set before make(), which builds the
 * coordinator around it. Further tests cover background jobs, pruning and the watch on inserted
 * text.
 */
#include "ZudavavozIze/tests/Personalization/PersonalizationHarness.h"

#include "ZudavavozIze/Personalization/PersonalizationSettingKeys.h"

#include <gmock/gmock.h>

namespace quillotte::testing {
namespace {

using ::testing::ElementsAre;
namespace Keys = PersonalizationSettingKeys;

// A fresh identifier per call, so two edits with the same texts are still two events.
CorrectionEvent editOf(std::string inserted, std::string final) {
    return {Uuid::random(), Date::fromUnixSeconds(1'704'067'300), std::move(inserted), std::move(final), fieldApp,
            "Mac"};
}

// Adds nothing to the harness; it names the suite and is the base of HeldRebuild.
class Coordinator : public PersonalizationHarness {};

TEST_F(Coordinator, StartsOnceAndConfiguresTheEngineWithTheDictionaryAndRecentFixes) {
    addTerm("Quillotte");
    addTerm("disabled word", false);
    const auto fixed = dictation("we met at the cafe");
    stored(history->recordDictation(fixed));
    // Only the last word differs, cafe to caff, and the corrected spelling is what the engine
    // should listen for.
    stored(history->applyFinalText(fixed.identifier, "we met at the caff", Date::fromUnixSeconds(1'704'067'400)));
    // Contextual strings without a model need it.
    settings.store().setValue(true, PersonalizationCoordinator::customLanguageModelKey);
    make();
    coordinator->start();
    // Must have no effect: one log line and one configuration are expected below.
    coordinator->start();
    scheduler.runUntilIdle();

    EXPECT_EQ(logged("personalization started"), 1u);
    ASSERT_EQ(engine->configurations.size(), 1u);
    const auto& configuration = lastConfiguration();
    EXPECT_EQ(configuration.locale, "en_US");
    EXPECT_EQ(configuration.contextualStrings.at("general"), std::vector<std::string>{"Quillotte"});
    EXPECT_EQ(configuration.contextualStrings.at("recent-fixes"), std::vector<std::string>{"caff"});
    EXPECT_THAT(coordinator->listeningFor.get(), ElementsAre("Quillotte", "caff"));
    const PersonalizationCapability capability = coordinator->capability.get();
    EXPECT_TRUE(capability.learnsSpellings);
    EXPECT_TRUE(capability.canWatchEdits);
    EXPECT_EQ(capability.biasPhraseCount, 2);
    EXPECT_EQ(capability.biasPhraseLimit, std::optional<std::int64_t>(20));
}

TEST_F(Coordinator, AnEngineThatTakesNoConfigurationOnlyGetsACapability) {
    make(std::make_shared<PlainSpeechEngine>());
    run(coordinator->applyEngineConfiguration());
    // Beyond these two fields the defaults have to hold: with such an engine no bias phrases and
    // no model are reported. The name is taken from the result, as the comparison is about the
    // rest.
    PersonalizationCapability expected;
    expected.engineDisplayName = coordinator->capability.get().engineDisplayName;
    expected.canWatchEdits = true;
    EXPECT_EQ(coordinator->capability.get(), expected);
    EXPECT_EQ(logged("engine bias phrases"), 0u);
}

// A slow engine: the first run read the stores before the new term came;
// the second run, asked for while the first waits, must end with it.
TEST_F(Coordinator, TwoConfigurationsCloseTogetherLeaveTheEngineWithTheNewerData) {
    engine = std::make_shared<RecordingSpeechEngine>(SpeechEngineCapabilities{true, true, false, true, true});
    auto gate = AsyncStream<int>::make();
    // The engine waits on this stream inside a configuration, so one yield lets one finish.
    engine->gate = gate.stream;
    make();
    auto first = spawn(scheduler.main(), coordinator->applyEngineConfiguration());
    scheduler.runUntilIdle();
    addTerm("Zudavavoz");
    auto second = spawn(scheduler.main(), coordinator->applyEngineConfiguration());
    // Both later requests arrive while the first waits and share one follow-up run, so three
    // requests give two runs.
    auto third = spawn(scheduler.main(), coordinator->applyEngineConfiguration());
    scheduler.runUntilIdle();
    EXPECT_FALSE(second.isFinished());
    EXPECT_EQ(engine->configuresStarted, 1) << "no second configuration while the first is in flight";
    gate.continuation.yield(1);
    scheduler.runUntilIdle();
    // The follow-up run starts only after the first is released and needs a yield of its own.
    gate.continuation.yield(2);
    scheduler.runUntilIdle();
    ASSERT_TRUE(first.isFinished() && second.isFinished() && third.isFinished());
    EXPECT_EQ(coordinator->configurationRunsForTesting(), 2);
    ASSERT_EQ(engine->configurations.size(), 2u);
    EXPECT_EQ(lastConfiguration().contextualStrings.at("general"), std::vector<std::string>{"Zudavavoz"});
    EXPECT_EQ(coordinator->listeningFor.get(), std::vector<std::string>{"Zudavavoz"});
}

TEST_F(Coordinator, AnEditIsLearnedAsEvidenceAndTheSwitchIsReadForEveryEvent) {
    make();
    coordinator->start();
    scheduler.runUntilIdle();
    // Sent over the bus, so this also covers the subscription made by start().
    run(bus->publish(editOf("meeting is on chewsday at noon", "meeting is on tuesday at noon")));
    auto rules = stored(personalization->learnedRules(std::nullopt));
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].before, "chewsday");
    EXPECT_EQ(rules[0].after, "tuesday");
    EXPECT_EQ(rules[0].evidence.occurrences, 1);
    EXPECT_EQ(logged("corrections learned candidates=1 reversals=0"), 1u);

    // Changed while the coordinator runs. The event sent now is dropped and the count stays at 1;
    // the same edit sent after switching back on makes it 2.
    settings.learnFromMyEdits = false;
    run(bus->publish(editOf("see you at noon on wensday", "see you at noon on wednesday")));
    EXPECT_EQ(stored(personalization->learnedRules(std::nullopt)).size(), 1u);
    settings.learnFromMyEdits = true;
    run(bus->publish(editOf("see you at noon on wensday", "see you at noon on wednesday")));
    EXPECT_EQ(stored(personalization->learnedRules(std::nullopt)).size(), 2u);
}

TEST_F(Coordinator, AShorthandSpellingIsNotLearned) {
    make();
    coordinator->start();
    scheduler.runUntilIdle();
    // A spelling that sounds nothing like what was heard is a change of meaning.
    run(bus->publish(editOf("now run cube control get pods", "now run kubectl get pods")));
    // The edit has the same shape as a learned one, a change between unchanged words, so it is the
    // pair itself that is rejected.
    EXPECT_TRUE(stored(personalization->learnedRules(std::nullopt)).empty());
}

TEST_F(Coordinator, AFixOfCorrectlySpelledWordsWaitsForReviewAndAMisspellingDoesNot) {
    make();
    // Learned until active: the store promotes a pair seen often enough.
    for (int i = 0; i < 4; ++i) {
        // Called directly, without start() or the bus. Both pairs get four sightings, so the
        // difference in state comes from the words and not from the count.
        run(coordinator->learnCorrections(editOf("one the way home", "on the way home")));
        run(coordinator->learnCorrections(editOf("meeting is on chewsday", "meeting is on tuesday")));
    }
    auto rules = stored(personalization->learnedRules(std::nullopt));
    ASSERT_EQ(rules.size(), 2u);
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.before);
        if (rule.before == "chewsday") EXPECT_EQ(rule.state, LearnedRuleState::active);
        else EXPECT_NE(rule.state, LearnedRuleState::active); // "one" is an English word: it waits
    }
    // Becoming active reconfigured the engine at the end of a pass.
    EXPECT_FALSE(engine->configurations.empty());
}

TEST_F(Coordinator, PreferencesAreStoredWatchingOnlyWithLearningAndStopTheWatch) {
    make();
    EXPECT_EQ(coordinator->preferences(), PersonalizationPreferences::neutral());
    // Watching is asked for while learning is off: the second value goes in as true and comes back
    // as false.
    run(coordinator->setPreferences({false, true, true, false}));
    EXPECT_EQ(coordinator->preferences(), (PersonalizationPreferences{false, false, true, false}));
    EXPECT_FALSE(settings.learnFromMyEdits.get());
    EXPECT_EQ(engine->configurations.size(), 1u);
}

TEST_F(Coordinator, SwitchingTheModelOffCancelsTheRebuildItHadScheduled) {
    engine = std::make_shared<RecordingSpeechEngine>(SpeechEngineCapabilities{true, true, true, true, true});
    addTerm("Quillotte");
    make(nullptr, true, true);
    run(coordinator->setPreferences({true, false, false, true}));
    // Proves that a rebuild is pending, without which the rest would show nothing.
    ASSERT_TRUE(coordinator->customModelTask.get().has_value());
    run(coordinator->setPreferences({true, false, false, false}));
    // The next test sees a rebuild arrive after 8 seconds, so one that survived would have reached
    // the engine by now.
    scheduler.advance(seconds(9));
    for (const auto& configuration : engine->configurations) EXPECT_FALSE(configuration.customLanguageModel);
    EXPECT_EQ(coordinator->customModelStatus.get(), CustomLanguageModelStatus::off());
    EXPECT_EQ(coordinator->capability.get().customModelMessage, "");
}

TEST_F(Coordinator, ARebuildWithTheModelOnReachesTheEngineAndIsProvenByTheNextDictation) {
    engine = std::make_shared<RecordingSpeechEngine>(SpeechEngineCapabilities{true, true, true, true, true});
    addTerm("Quillotte");
    make(nullptr, true, true);
    run(coordinator->setPreferences({true, false, false, true}));
    // The engine is configured at once without a model and does not wait for the build.
    EXPECT_FALSE(lastConfiguration().customLanguageModel);
    scheduler.advance(seconds(8));
    scheduler.runUntilIdle();
    ASSERT_TRUE(lastConfiguration().customLanguageModel);
    EXPECT_EQ(lastConfiguration().customLanguageModel->compiledModelURL.filename(), "custom.lm");
    EXPECT_EQ(coordinator->customModelStatus.get(), CustomLanguageModelStatus::unproven());
    EXPECT_EQ(coordinator->capability.get().customModelMessage, "Built. It starts working on your next dictation.");

    std::string inserted;
    // Refers to a local, which has to stay in scope while the scheduler runs.
    coordinator->readLastInsertedText.set([&] { return inserted; });
    // A new insertion shows that a dictation went through with the model in place, which moves the
    // status from unproven to ready.
    run(coordinator->handleInsertionChange([] { return std::string("a new dictation"); }));
    scheduler.runUntilIdle();
    EXPECT_EQ(coordinator->customModelStatus.get(), CustomLanguageModelStatus::ready());
}

// A rebuild whose model is still being built when a newer configuration
// comes (prepareModel waits for `gate`).
class HeldRebuild : public Coordinator {
protected:
    // Nothing is yielded before finishBuild(), so the build stays open as long as a test needs.
    AsyncStream<int>::Parts gate = AsyncStream<int>::make();
    // Configurations sent before the build is released; the tests count from here.
    std::size_t before = 0;

    void SetUp() override {
        engine = std::make_shared<RecordingSpeechEngine>(SpeechEngineCapabilities{true, true, true, true, true});
        addTerm("Quillotte");
        // Only the preparation step differs: it waits for the gate and then calls prepareModel.
        // The manager is set before make(), so that the coordinator is built with it.
        manager = CustomLanguageModelManager::make(
            {scheduler.makeStrand(), scheduler.continuousClock(), scheduler.blocking(), nullptr},
            folder.path() / "SpeechModel", "test",
            {{},
             [this, stream = gate.stream](std::filesystem::path training,
                                          CustomLanguageModelManager::LanguageModelConfiguration configuration)
                 -> Task<CustomLanguageModelManager::StageResult> {
                 (void)co_await stream.next();
                 // Taken by value, both arguments live in the coroutine frame and survive the wait
                 // above.
                 co_return co_await CustomLanguageModelManager::prepareModel(scheduler.blocking(), std::move(training),
                                                                             std::move(configuration));
             }});
        make(nullptr, true, true);
        run(coordinator->setPreferences({true, false, false, true}));
        scheduler.advance(seconds(8));
        scheduler.runUntilIdle();
        // A failure here ends the test before its body, which needs a build in progress.
        ASSERT_EQ(run(manager->currentStatus()), CustomLanguageModelStatus::building());
        before = engine->configurations.size();
    }
    // Lets the build finish and waits until the manager has its model.
    void finishBuild() {
        gate.continuation.yield(1);
        // Polled, because the preparation is given the blocking executor and one pass of the
        // scheduler may not see it end. After 10 seconds the wait fails instead of hanging.
        EXPECT_TRUE(
            scheduler.runUntil([&] { return !run(manager->currentStatus()).is<CustomLanguageModelStatus::Building>(); },
                               std::chrono::seconds(10)));
        // The manager is done, but the coordinator still has to pass the result on.
        scheduler.runUntilIdle();
    }
};

// Cancelled by a newer request, the rebuild still publishes the status and
// hands the model it built to the engine.
TEST_F(HeldRebuild, ANewerRequestStillGetsTheBuiltModelToTheEngine) {
    run(coordinator->applyEngineConfiguration());
    // The request is answered right away, without a model.
    ASSERT_EQ(engine->configurations.size(), before + 1);
    EXPECT_FALSE(lastConfiguration().customLanguageModel);
    finishBuild();
    ASSERT_EQ(engine->configurations.size(), before + 2);
    ASSERT_TRUE(lastConfiguration().customLanguageModel);
    EXPECT_EQ(coordinator->customModelStatus.get(), CustomLanguageModelStatus::unproven());
    EXPECT_EQ(coordinator->capability.get().customModelMessage, "Built. It starts working on your next dictation.");
}

// Switched off meanwhile, the model stays off: neither the engine nor the
// panes get what the build brought.
TEST_F(HeldRebuild, SwitchingTheModelOffWhileItBuildsKeepsItOff) {
    run(coordinator->setPreferences({true, false, false, false}));
    finishBuild();
    for (const auto& configuration : engine->configurations) EXPECT_FALSE(configuration.customLanguageModel);
    EXPECT_EQ(coordinator->customModelStatus.get(), CustomLanguageModelStatus::off());
    EXPECT_EQ(coordinator->capability.get().customModelMessage, "");
    // Asked of the manager too, since the finished build could have changed its status.
    EXPECT_EQ(run(manager->currentStatus()), CustomLanguageModelStatus::off());
}

// The marks are absolute dictation counts: after history was deleted below
// the mark, the job is due at once and the mark starts again.
TEST_F(Coordinator, DeletedHistoryDoesNotHoldUpTheSpeakerProfile) {
    // The final text drops the uh, so the three dictations give the profile something to learn
    // from.
    for (int i = 0; i < 3; ++i) {
        auto draft = dictation("uh the meeting is on tuesday");
        stored(history->recordDictation(draft));
        stored(history->applyFinalText(draft.identifier, "the meeting is on tuesday", Date::fromUnixSeconds(1'704'067'500)));
    }
    // The mark says 50 but 3 dictations are left. The distance 3 - 50 = -47 would keep the job
    // waiting until the count had passed 50 again.
    settings.store().setValue(std::int64_t(50), Keys::sessionsSinceSpeakerProfile);
    make();
    int told = 0;
    coordinator->onSpeakerProfileChanged.set([&] { ++told; });
    run(coordinator->rebuildSpeakerProfileIfNeeded());
    EXPECT_EQ(settings.store().value(Keys::sessionsSinceSpeakerProfile), 3);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(stored(personalization->speakerProfile()).has_value());
    // Count and mark are both 3, so the job is not due.
    run(coordinator->rebuildSpeakerProfileIfNeeded());
    EXPECT_EQ(told, 1) << "no new dictations since";
}

TEST_F(Coordinator, MiningRunsAtStartUpOnlyWhileLearningFromEditsAndAdvancesItsMark) {
    stored(history->recordDictation(dictation("hello there")));
    settings.learnFromMyEdits = false;
    make();
    // The start-up argument does not override the switch: nothing is mined while learning is off.
    run(coordinator->mineMishearingsIfNeeded(true));
    EXPECT_EQ(logged("mishearings mined"), 0u);
    settings.learnFromMyEdits = true;
    run(coordinator->mineMishearingsIfNeeded(true));
    EXPECT_EQ(logged("mishearings mined candidates="), 1u);
    // One dictation exists, so the mark moves to 1. The ordinary call below finds none added since
    // and mines nothing.
    EXPECT_EQ(settings.store().value(Keys::sessionsSinceMishearingMining), 1);
    run(coordinator->mineMishearingsIfNeeded(false));
    EXPECT_EQ(logged("mishearings mined candidates="), 1u);
}

TEST_F(Coordinator, PruningDeletesOnlyStatelessEvidenceNotWorthLearning) {
    make();
    const Date at = Date::fromUnixSeconds(1'704'067'200);
    LearnedRuleCandidate tiny{"a", "an", CorrectionKind::recognitionFix, "", ""};
    LearnedRuleCandidate fine{"chewsday", "tuesday", CorrectionKind::recognitionFix, "", ""};
    // Both pairs get one sighting with the same details, so only the words decide which one goes.
    stored(personalization->recordRuleEvidence(tiny, Uuid::random(), false, "Mac", at));
    stored(personalization->recordRuleEvidence(fine, Uuid::random(), false, "Mac", at));
    run(coordinator->pruneMalformedEvidence());
    auto rules = stored(personalization->learnedRules(std::nullopt));
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].before, "chewsday");
    EXPECT_EQ(logged("pruned 1 malformed evidence rows"), 1u);
}

TEST_F(Coordinator, TheSameInsertionTwiceIsWatchedOnceAndTheTextAtStartUpNotAtAll) {
    settings.store().setValue(true, Keys::watchEdits);
    accessibility->setApplication(fieldPid, platform::FakeAccessibility::Field{"AXTextField", platform::TextRange{5, 0},
                                                                               u"hello", {}, {}, {}, {}});
    make();
    Observable<std::string> lastInserted{std::string("hello")};
    coordinator->readLastInsertedText.set([&] { return lastInserted.get(); });
    // The present text counts as seen before the watch is armed and the coordinator starts;
    // otherwise hello could pass for a new insertion.
    coordinator->lastSeenInsertion.set(lastInserted.get());
    coordinator->armInsertionWatch(coordinator->readLastInsertedText.get());
    coordinator->start();
    scheduler.runUntilIdle();
    EXPECT_FALSE(coordinator->editObserver().isWatching());

    lastInserted.set("hello world");
    scheduler.runUntilIdle();
    EXPECT_TRUE(coordinator->editObserver().isWatching());
    // A new watch has a new identifier, so this tells a continued watch from a restarted one,
    // which isWatching() can't.
    const Uuid watch = coordinator->editObserver().sessionIdentifier();
    // No scheduler run lies between the two changes, so the next one finds hello world again, the
    // text already seen.
    lastInserted.set("hello");
    lastInserted.set("hello world");
    scheduler.runUntilIdle();
    EXPECT_EQ(coordinator->editObserver().sessionIdentifier(), watch) << "the same text again counts once";
}

TEST_F(Coordinator, TheSameTextNotifiesNobodyAndEveryCallbackAssignmentNotifies) {
    make();
    int insertionChanges = 0;
    int readerChanges = 0;
    int profileCallbackChanges = 0;
    auto a = coordinator->lastSeenInsertion.subscribe([&](const std::string&) { ++insertionChanges; });
    auto b = coordinator->readLastInsertedText.subscribe([&](const auto&) { ++readerChanges; });
    auto c = coordinator->onSpeakerProfileChanged.subscribe([&](const auto&) { ++profileCallbackChanges; });

    coordinator->lastSeenInsertion.set("hello");
    coordinator->lastSeenInsertion.set("hello");
    const std::function<std::string()> reader = [] { return std::string("hello"); };
    coordinator->readLastInsertedText.set(reader);
    // The same function object again. Two std::function values can't be compared for equality, so
    // the observable can't see that nothing changed and notifies.
    coordinator->readLastInsertedText.set(reader);
    coordinator->onSpeakerProfileChanged.set(nullptr);
    coordinator->onSpeakerProfileChanged.set(nullptr);

    // One for the first hello, none for the repeat or for subscribing.
    EXPECT_EQ(insertionChanges, 1);
    EXPECT_EQ(readerChanges, 2);
    EXPECT_EQ(profileCallbackChanges, 2);
}

} // namespace
} // namespace quillotte::testing
