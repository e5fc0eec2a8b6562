// Learning from the user's own edits against a real Qt field: the dictated
// text goes in through the accessibility interface, the "user" fixes the
// misheard word with XTest keys, the edit observer sees it over AT-SPI, and
// the coordinator learns it into the personalization store on disk, with the
// real spell checker, and configures the real dictation engine afresh.
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Concurrency/ThreadExecutor.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"
#include "Platform/Accessibility/AtspiAccessibility.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"
#include "Platform/Spelling/HunspellKnownWords.h"
#include "ZudavavozIze/Insertion/AccessibilityInserter.h"
#include "ZudavavozIze/Insertion/InsertionChain.h"
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"
#include "ZudavavozIze/Personalization/PersonalizationSettingKeys.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/desktop/support/DesktopInsertion.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using namespace std::chrono_literals;

// Joins the insertion fixture's live field to a coordinator with its own stores, engine and event
// bus. A test calls dictate, then fixTheEnd, ends the watch and polls learned until the store
// shows the result. An ASSERT in a helper returns only from that helper, so the test checks
// HasFatalFailure after dictate.
class LearningFromEditsDesktopTest : public testing::DesktopInsertion {
protected:
    void SetUp() override {
        DesktopInsertion::SetUp();
        // A fatal failure in the base SetUp returns only from that function, and the lines below
        // need what it prepares.
        if (HasFatalFailure()) return;
        auto hunspell = platform::HunspellKnownWords::create();
        ASSERT_TRUE(hunspell) << "needs hunspell-en-us";
        spelling = std::move(*hunspell);
        settings.store().setValue(true, PersonalizationSettingKeys::watchEdits);
        container = testing::openStore(folder.path());
        history = std::make_shared<HistoryStore>(container, storeThread, wallClock);
        personalization = std::make_shared<PersonalizationStore>(container, storeThread, wallClock);
        engine = DictationTranscriberEngine::make({engineActor, blocking, platform::PocketsphinxRecognitionSystem::make()});
        // The keyboard and the workspace belong to the base fixture. The empty deleters make these
        // shared pointers non-owning.
        PersonalizationCoordinator::Services services{settings,     main,     clock,    wallClock, blocking,
                                                      personalization, history, engine, nullptr,
                                                      {},          spelling, std::make_shared<platform::AtspiAccessibility>(),
                                                      std::shared_ptr<platform::KeyboardAccess>(&keyboard, [](auto*) {}),
                                                      std::shared_ptr<platform::Workspace>(workspace.get(), [](auto*) {}),
                                                      CorrectionEventBus::make(busThread), "Mac", nullptr};
        coordinator = PersonalizationCoordinator::make(std::move(services));
        coordinator->readLastInsertedText.set([this] { return lastInserted.get(); });
        // The value seen last and the value the watch is armed with are both the current, empty
        // one, so the first text set by dictate counts as a change.
        coordinator->lastSeenInsertion.set(lastInserted.get());
        coordinator->armInsertionWatch(coordinator->readLastInsertedText.get());
        coordinator->start();
        // The run at start is waited for here, so a count of 2 later means that the engine was
        // configured again after it.
        ASSERT_TRUE(pumpUntil([&] { return coordinator->configurationRunsForTesting() == 1; }));
    }
    void TearDown() override {
        if (coordinator)
            if (const auto& task = coordinator->correctionTask.get()) task->cancel();
        pumpUntil([&] { return !coordinator || coordinator->correctionTask.get()->isFinished(); }, 5s);
        // Released before the base fixture is torn down, because its services point to the
        // keyboard and the workspace there without keeping them alive.
        coordinator.reset();
        DesktopInsertion::TearDown();
    }

    // One dictation: the text goes into a fresh field as the session puts it
    // there, and the session's last inserted text changes.
    void dictate(const std::string& text) {
        // The second field gives the tab key of the last round somewhere to move the focus.
        startField({"--second-field"}, "");
        InsertionChain chain;
        chain.inserters = {std::make_shared<AccessibilityInserter>(gate(), pool)};
        chain.defaultStrategy = InsertionStrategy::accessibilityWrite;
        ASSERT_EQ(run(chain.insert(text, InsertionTarget{})), InsertionOutcome::inserted(InsertionStrategy::accessibilityWrite));
        ASSERT_TRUE(pumpUntil([&] { return fieldText() == text; }));
        // Set only once the field shows the whole text. This change is what tells the coordinator
        // of a new dictation, and the wait below keeps the correcting keys from being typed before
        // anything watches.
        lastInserted.set(text);
        ASSERT_TRUE(pumpUntil([&] { return coordinator->editObserver().isWatching(); }))
            << "the edit observer never watched the field";
    }
    // The user deletes the last `count` characters and types `replacement`.
    void fixTheEnd(int count, const std::string& replacement) {
        const auto backspace = keys->keyCode(platform::NamedKey::backspace);
        ASSERT_TRUE(backspace);
        // Each backspace is a press and a release and removes one character, so count is the
        // length of the misheard word.
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(keys->post(*backspace, true));
            ASSERT_TRUE(keys->post(*backspace, false));
        }
        ASSERT_TRUE(keys->typeText(replacement));
    }
    // A failed read and an absent rule both give an empty result, which lets the callers poll it.
    std::optional<LearnedRuleRecord> learned(const std::string& before) {
        auto rules = run(personalization->learnedRules(std::nullopt));
        if (!rules) return std::nullopt;
        for (const auto& rule : *rules)
            if (rule.before == before) return rule;
        return std::nullopt;
    }

    // Capturing begins with the fixture's construction, before SetUp, so the log checks at the end
    // cover the whole test.
    platform::ScopedLogCapture log;
    SystemWallClock wallClock;
    // Members are destroyed in reverse order, so the threads, the strand and the folder outlive
    // the stores, the engine and the coordinator declared after them.
    ThreadExecutor storeThread{"store"};
    ThreadExecutor busThread{"bus"};
    Strand engineActor{pool};
    testing::TemporaryFolder folder;
    AppSettings settings{SettingsStore::inMemory()};
    Observable<std::string> lastInserted{std::string()};
    std::shared_ptr<const KnownWordTest> spelling;
    std::shared_ptr<ModelContainer> container;
    std::shared_ptr<HistoryStore> history;
    std::shared_ptr<PersonalizationStore> personalization;
    std::shared_ptr<DictationTranscriberEngine> engine;
    std::shared_ptr<PersonalizationCoordinator> coordinator;
};

TEST_F(LearningFromEditsDesktopTest, AMisheardWordFixedByHandIsLearnedAndTheEngineIsConfiguredAfresh) {
    // Each text ends in the misheard word, so it can be replaced from the end by backspacing.
    const std::string dictations[] = {"the meeting is on chewsday", "see you next chewsday", "lunch moved to chewsday"};
    int round = 0;
    for (const std::string& text : dictations) {
        SCOPED_TRACE(text);
        ++round;
        dictate(text);
        if (HasFatalFailure()) return;
        // The 8 is the length of "chewsday": "see you next chewsday" has 21 characters, of which
        // 13 stay, giving "see you next tuesday".
        fixTheEnd(8, "tuesday");
        const std::string fixed = text.substr(0, text.size() - 8) + "tuesday";
        ASSERT_TRUE(pumpUntil([&] { return fieldText() == fixed; })) << "the keys did not reach the field";
        // The watch is ended only after the edit was seen, because a watch stopped sooner would
        // have no correction to report.
        ASSERT_TRUE(pumpUntil([&] { return coordinator->editObserver().hasSeenEditForTesting(); }))
            << "the edit observer never saw the user's edit";
        if (round < 3) {
            // The user moves on: a standalone command ends the watch.
            coordinator->editObserver().stop();
        } else {
            // The user tabs to the next field: the focus change ends it.
            ASSERT_TRUE(keys->typeText("\t"));
            ASSERT_TRUE(pumpUntil([&] { return !coordinator->editObserver().isWatching(); }))
                << "the focus change was not seen";
        }
        // Learning happens after the watch ends, so the store is polled. Waiting for the exact
        // count, 1, then 2, then 3, also keeps a round from starting before the previous one is
        // stored.
        ASSERT_TRUE(pumpUntil([&] {
            const auto rule = learned("chewsday");
            return rule && rule->evidence.occurrences == round;
        })) << "the correction was not learned";
    }
    const auto rule = learned("chewsday");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->after, "tuesday");
    EXPECT_EQ(rule->state, LearnedRuleState::active) << "three sightings in three dictations";
    // Becoming active reconfigured the engine the next dictation uses, and
    // the store hands the rule to that dictation's clean-up.
    EXPECT_TRUE(pumpUntil([&] { return coordinator->configurationRunsForTesting() >= 2; }));
    auto rules = run(personalization->replacementRules());
    ASSERT_TRUE(rules);
    EXPECT_TRUE(std::any_of(rules->begin(), rules->end(),
                            [](const ReplacementRule& r) { return r.match == "chewsday" && r.replacement == "tuesday"; }));
    // The whole message is compared, so a watch that found 0 or 2 spans is not counted, and the
    // three dictations must give exactly 3.
    std::size_t found = 0;
    for (const auto& message : log->messages("EditWatcher"))
        if (message == "edit watch found 1 learnable spans") ++found;
    EXPECT_EQ(found, 3u);
    // Nothing the user typed is in the log.
    for (const auto& entry : log->entries()) EXPECT_EQ(entry.message.find("tuesday"), std::string::npos) << entry.message;
}

} // namespace
} // namespace quillotte
