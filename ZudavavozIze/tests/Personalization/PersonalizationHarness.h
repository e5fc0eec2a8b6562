/*
 * Builds the fixture that runs a PersonalizationCoordinator over real stores in a temporary
 * folder, with fakes for the desktop and a ManualScheduler for the clocks. A test sets up the
 * fakes and saves terms, calls make, then looks at what reached the engine, the stores or the log.
 * The helpers run and stored drive the scheduler themselves; after other calls the test has to
 * drive it. Members are built in the order of their declaration and later ones use earlier ones,
 * so that order matters.
 */
#pragma once

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Personalization/WordListKnownWords.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "DictationData/History/CorrectionEventBus.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "Platform/Accessibility/FakeAccessibility.h"
#include "Platform/Input/FakeKeyboard.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/Personalization/RecordingSpeechEngine.h"

#include <gtest/gtest.h>

namespace quillotte::testing {

// The constructor puts this pid and fieldApp in front on the fake workspace, so a test that has to
// match the frontmost application uses this pair.
inline constexpr std::int32_t fieldPid = 4242;
inline constexpr const char* fieldApp = "org.kde.kwrite";

// Makes a draft with a new identifier on each call but fixed times and durations. With one
// argument the raw, cleaned and inserted texts are equal; a non-empty raw changes the raw
// transcript alone, as if cleaning had altered the words.
inline DictationDraft dictation(std::string text, std::string raw = "") {
    DictationDraft draft;
    draft.identifier = Uuid::random();
    draft.createdAt = Date::fromUnixSeconds(1'704'067'200);
    draft.rawTranscript = raw.empty() ? text : raw;
    draft.cleanedText = text;
    // The last use of text, so it can be moved from; the lines above have to copy it.
    draft.insertedText = std::move(text);
    draft.holdDuration = seconds(4);
    draft.speechDuration = seconds(3);
    draft.speechEngineIdentifier = "whisper";
    draft.sourceDeviceName = "Mac";
    return draft;
}

// The coordinator over the real stores on files of the test's own, a
// process bus of its own, the fake desktop and an engine that records.
class PersonalizationHarness : public ::testing::Test {
public:
    // The fakes exist by now because member initialisers run before this body. Listening is
    // granted and an application is in front before a test can make its coordinator.
    PersonalizationHarness() {
        keyboard->setListenAccess({platform::ListenAccess::Status::granted, ""});
        workspace->setFrontmostApplication(platform::RunningApplication{fieldApp, fieldPid, "KWrite"});
    }
    ~PersonalizationHarness() override {
        // Cancelled first, so that the run at the end of dropCoordinator also gives these tasks
        // their turn while the scheduler and the stores still exist.
        for (auto& task : waiting) task.cancel();
        dropCoordinator();
    }
    // The coordinator goes; its correction task, which would wait for events
    // for ever, and a rebuild still waiting on the test's clock end as they
    // would with the process.
    void dropCoordinator() {
        if (coordinator) {
            // The handles are reached through the coordinator, so this comes before the reset.
            // Each is tested because a coordinator may have no such task.
            if (const auto& task = coordinator->correctionTask.get()) task->cancel();
            if (const auto& task = coordinator->customModelTask.get()) task->cancel();
        }
        coordinator.reset();
        scheduler.runUntilIdle();
    }

    // Makes a coordinator, keeps it in the fixture and returns it too. A null speech means the
    // recording engine; withStores and withModel choose between the fixture's objects and null. It
    // does not cancel the tasks of an earlier coordinator, so call dropCoordinator before making a
    // second one over the same stores. A pointer the test keeps outlives that call's reset.
    std::shared_ptr<PersonalizationCoordinator> make(std::shared_ptr<SpeechEngine> speech = nullptr,
                                                     bool withStores = true, bool withModel = false) {
        if (!speech) speech = engine;
        // Made once and then kept, so a later coordinator with a model gets the same manager.
        if (withModel && !manager)
            manager = CustomLanguageModelManager::make(
                {scheduler.makeStrand(), scheduler.continuousClock(), scheduler.blocking(), nullptr},
                folder.path() / "SpeechModel", "test");
        PersonalizationCoordinator::Services services{settings,
                                                      scheduler.main(),
                                                      scheduler.continuousClock(),
                                                      scheduler.wallClock(),
                                                      scheduler.blocking(),
                                                      withStores ? personalization : nullptr,
                                                      withStores ? history : nullptr,
                                                      std::move(speech),
                                                      withModel ? manager : nullptr,
                                                      [](const std::string& l) { return PhonemeSymbolSet{l, {}}; },
                                                      spelling,
                                                      accessibility,
                                                      keyboard,
                                                      workspace,
                                                      bus,
                                                      "Mac",
                                                      nullptr};
        coordinator = PersonalizationCoordinator::make(std::move(services));
        return coordinator;
    }

    // Runs a task on the main executor until the scheduler is idle and gives its result. The clock
    // is not advanced, so a task that waits for time to pass does not end here. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    template <class T>
    T run(Task<T> task) {
        auto handle = spawn(scheduler.main(), std::move(task));
        scheduler.runUntilIdle();
        EXPECT_TRUE(handle.isFinished()) << "the task did not end";
        if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
    }
    // For store calls that may fail: runs the task as above, then unwraps its expected with
    // valueOf.
    template <class T>
    T stored(Task<tl::expected<T, AnyError>> task) {
        return valueOf(run(std::move(task)));
    }
    // Saves a term through the real store and gives its identifier. The date is the fixed one that
    // dictation uses, not the scheduler's wall clock.
    Uuid addTerm(std::string term, bool enabled = true, bool fuzzy = true) {
        PersonalizationStore::TermChange change;
        change.term = std::move(term);
        change.isEnabled = enabled;
        change.allowsFuzzyMatch = fuzzy;
        return stored(personalization->saveDictionaryTerm(change, Date::fromUnixSeconds(1'704'067'200)));
    }
    // Log lines that begin with `prefix`.
    std::size_t logged(std::string_view prefix) const {
        std::size_t n = 0;
        for (const auto& entry : log->entries())
            if (std::string_view(entry.message).starts_with(prefix)) ++n;
        return n;
    }
    // The reference points into the engine's vector, so the next configure may invalidate it. Call
    // it after a configure has finished: one still held at the gate has added nothing yet.
    const SpeechEngineConfiguration& lastConfiguration() {
        EXPECT_FALSE(engine->configurations.empty());
        return engine->configurations.back();
    }

    // Declared first, so it is there before the other members are built and is destroyed after
    // them.
    platform::ScopedLogCapture log;
    // The initialisers of the stores and the bus below ask it for strands and clocks, so it has to
    // come before them.
    ManualScheduler scheduler;
    TemporaryFolder folder;
    AppSettings settings{SettingsStore::inMemory()};
    std::shared_ptr<ModelContainer> container = openStore(folder.path());
    std::shared_ptr<HistoryStore> history =
        std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    std::shared_ptr<PersonalizationStore> personalization =
        std::make_shared<PersonalizationStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    std::shared_ptr<CorrectionEventBus> bus = CorrectionEventBus::make(scheduler.makeStrand());
    std::shared_ptr<WordListKnownWords> spelling =
        std::make_shared<WordListKnownWords>(std::initializer_list<std::string_view>{
            "the", "meeting", "is", "on", "one", "tuesday", "there", "their", "way", "home", "cube", "control"});
    std::shared_ptr<platform::FakeAccessibility> accessibility = std::make_shared<platform::FakeAccessibility>();
    std::shared_ptr<platform::FakeKeyboard> keyboard = std::make_shared<platform::FakeKeyboard>();
    std::shared_ptr<platform::FakeWorkspace> workspace = std::make_shared<platform::FakeWorkspace>();
    std::shared_ptr<RecordingSpeechEngine> engine = std::make_shared<RecordingSpeechEngine>(
        SpeechEngineCapabilities{true, false, false, true, true});
    // Null until make is called with withModel.
    std::shared_ptr<CustomLanguageModelManager> manager;
    std::shared_ptr<PersonalizationCoordinator> coordinator;
    // Handles a test leaves here are cancelled by the destructor.
    std::vector<TaskHandle<void>> waiting;
};

} // namespace quillotte::testing
