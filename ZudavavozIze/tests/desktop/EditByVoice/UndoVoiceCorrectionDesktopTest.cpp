// A spoken replacement and its undo against a real Qt field and the
// personalization store on disk: the replacement is pasted through the
// clipboard and XTest keys, learned into the store, and "undo" (the edit
// chord's undo, through the session's previous-dictation commands over
// AT-SPI) puts the old word back and takes the learned pair out of the store
// again. What the user said and the chord are given directly: the microphone
// and the key watch have end-to-end tests of their own.
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/ThreadExecutor.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"
#include "Platform/Accessibility/AtspiAccessibility.h"
#include "Platform/Audio/FakeAudioInputEngine.h"
#include "Platform/Input/FakeKeyboard.h"
#include "Platform/Language/RuleNameTagger.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"
#include "Platform/Spelling/HunspellKnownWords.h"
#include "ZudavavozIze/App/PersonalizationWiring.h"
#include "ZudavavozIze/EditByVoice/EditByVoiceService.h"
#include "ZudavavozIze/EditByVoice/PasteEditApplier.h"
#include "ZudavavozIze/Insertion/AccessibilityInserter.h"
#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"
#include "ZudavavozIze/Insertion/InsertionChain.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"
#include "ZudavavozIze/Personalization/PersonalizationSettingKeys.h"
#include "ZudavavozIze/Personalization/VoiceCorrectionStoring.h"
#include "ZudavavozIze/Previous/SystemPreviousDictationField.h"
#include "ZudavavozIze/Selection/SystemSelectionReader.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/EditByVoice/EditByVoiceFakes.h"
#include "ZudavavozIze/tests/Session/Fakes/SessionFakes.h"
#include "ZudavavozIze/tests/desktop/support/DesktopInsertion.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using namespace std::chrono_literals;

// The fixture joins two halves around one real field. The session half undoes through real field
// access, and the edit-by-voice half pastes through the real clipboard and keys but takes its
// selection and words from fakes. Both meet in the one PersonalizationCoordinator, whose store the
// test reads back. Executors, clocks, keys, workspace and pasteboard not declared below are
// inherited from DesktopInsertion.
class UndoVoiceCorrectionDesktopTest : public testing::DesktopInsertion {
protected:
    void SetUp() override {
        DesktopInsertion::SetUp();
        // A fatal assertion inside the base SetUp only returns from that function, so it has to be
        // asked about here before its objects are used.
        if (HasFatalFailure()) return;
        auto hunspell = platform::HunspellKnownWords::create();
        ASSERT_TRUE(hunspell) << "needs hunspell-en-us";
        // The value comes first and the key second. Set before the coordinator is made, so that it
        // starts with the setting already on.
        settings.store().setValue(true, PersonalizationSettingKeys::watchEdits);
        // History and personalization open over the same container and share storeThread. The
        // folder is a temporary one, so each test begins with its own store.
        container = testing::openStore(folder.path());
        history = std::make_shared<HistoryStore>(container, storeThread, wallClock);
        store = std::make_shared<PersonalizationStore>(container, storeThread, wallClock);
        corrections = std::make_shared<StoreVoiceCorrections>(store);
        engine =
            DictationTranscriberEngine::make({engineActor, blocking, platform::PocketsphinxRecognitionSystem::make()});
        // Positional initialisation: the order has to follow the fields of Services. The keyboard
        // and the workspace are passed as shared pointers with a deleter that does nothing,
        // because the base fixture owns them. The coordinator therefore must not outlive them.
        PersonalizationCoordinator::Services services{
            settings,
            main,
            clock,
            wallClock,
            blocking,
            store,
            history,
            engine,
            nullptr,
            {},
            std::move(*hunspell),
            std::make_shared<platform::AtspiAccessibility>(),
            std::shared_ptr<platform::KeyboardAccess>(&keyboard, [](auto*) {}),
            std::shared_ptr<platform::Workspace>(workspace.get(), [](auto*) {}),
            CorrectionEventBus::make(busThread),
            "Mac",
            nullptr};
        // The order of these three steps matters: makeService takes a weak pointer to
        // personalization and hands both it and the session to the wiring, so both must exist by
        // then.
        personalization = PersonalizationCoordinator::make(std::move(services));
        makeSession();
        makeService();
    }
    // Also runs when SetUp stopped early, so each pointer here may still be null. Resetting a null
    // pointer does nothing, and the controller is checked before it is used.
    void TearDown() override {
        // The panel's dismissal waits on the real clock: let it go, and let
        // the cancelled wait end, before the objects go.
        if (controller) controller->reset();
        (void)run([]() -> Task<bool> { co_return true; }());
        // The service was given the session, the controller and the learning callback, so it lets
        // go of them first.
        service.reset();
        session.reset();
        personalization.reset();
        // Last, because the coordinator released above borrows the base's keyboard and workspace
        // without owning them.
        DesktopInsertion::TearDown();
    }

    // The session coordinator, only for its previous-dictation commands over
    // the real field.
    void makeSession() {
        DictationSessionCoordinator::Dependencies d;
        // The executors, clocks and settings go in as plain pointers to fixture members, so the
        // session must be gone before the fixture is.
        d.main = &main;
        d.background = &pool;
        d.continuousClock = &clock;
        d.uptimeClock = &uptime;
        d.wallClock = &wallClock;
        d.settings = &settings;
        d.speechEngine = std::make_shared<FakeSpeechEngine>(main, clock);
        d.cleanupEngine = std::make_shared<FakeCleanupEngine>(clock);
        d.capture = std::make_shared<FakeAudioCapture>(pool);
        d.inserters = {std::make_shared<FakeInserter>(InsertionStrategy::paste, clock)};
        d.history = std::make_shared<FakeHistoryWriter>();
        // The session's own personalization is a fake. The real coordinator is connected to it
        // later, by the callbacks that makeService installs.
        d.personalization = std::make_shared<FakePersonalization>();
        d.pill = std::make_shared<FakePill>();
        d.sounds = std::make_shared<FakeSounds>();
        d.frontmost = std::make_shared<FakeFrontmost>();
        d.hotkeyMonitor = std::make_shared<FakeHotkeyMonitor>();
        session = DictationSessionCoordinator::make(std::move(d));
        // This reader looks at the real field for the undo. It is not the fake `reader` that
        // supplies the selection to the edit-by-voice controller.
        fieldReader = std::make_shared<SystemSelectionReader>(
            SystemSelectionReader::Services{*workspace, gate(), *pasteboard, *keys, main, clock}, 400ms);
        // The callback below captures this pointer by value, which keeps the inserter alive as
        // long as the callback itself.
        auto inserter = std::make_shared<AccessibilityInserter>(gate(), pool);
        previousField = std::make_unique<SystemPreviousDictationField>(
            SystemPreviousDictationField::Services{gate(), *keys, *fieldReader, main, clock},
            [inserter](std::string text) -> Task<bool> {
                // A new chain for each call, with a single inserter and the matching default
                // strategy. Only text reported as inserted by accessibilityWrite counts as
                // success; an outcome with another strategy, such as paste, gives false.
                InsertionChain chain;
                chain.inserters = {inserter};
                chain.defaultStrategy = InsertionStrategy::accessibilityWrite;
                const InsertionOutcome outcome = co_await chain.insert(std::move(text), InsertionTarget{});
                co_return outcome == InsertionOutcome::inserted(InsertionStrategy::accessibilityWrite);
            });
        // The session gets a bare pointer; previousField keeps the ownership.
        session->setPreviousDictationField(previousField.get());
    }

    // Edit by voice as the application wires it, with the selection, the
    // spoken word and the chord given by the test.
    void makeService() {
        // The real paste path: the replacement travels over the test desktop's clipboard and keys
        // into the field.
        auto paster = std::make_shared<PasteboardInserter>(
            PasteboardInserter::Services{*pasteboard, *keys, *workspace, gate(), main, actor, clock}, 300ms, 500ms);
        auto applier = std::make_shared<PasteEditApplier>(PasteEditApplier::Services{
            paster, std::make_shared<CopyOnlyInserter>(*pasteboard, main), *keys, actor, clock});
        // `reader` and `heard` are shared with the fixture, so the test can still choose the
        // selection and the transcript after the controller is built.
        controller =
            EditByVoiceController::make({reader, heard, std::make_shared<testing::FakeRewriter>(), applier,
                                         std::make_shared<platform::RuleNameTagger>(), main, clock, wallClock});
        // This capture, the listener and the monitor complete the service's dependencies on fake
        // input. The controller listens to `heard` instead, and the test calls chordDown and
        // chordUp itself.
        auto capture = AudioCaptureEngine::make(
            AudioCaptureEngine::Environment{actor, clock, uptime, std::make_shared<platform::FakeAudioInputEngine>(),
                                            nullptr, [] { return false; }, nullptr, &blocking},
            CaptureInstructionListener::captureOptions(std::nullopt));
        auto listener = std::make_shared<CaptureInstructionListener>(CaptureInstructionListener::Dependencies{
            capture, std::make_shared<FakeSpeechEngine>(main, clock), actor, pool, clock, nullptr});
        auto monitor = std::make_shared<EditByVoiceMonitor>(EditByVoiceService::chordOf(settings), actor,
                                                            std::make_shared<platform::FakeKeyboard>());
        // Weak, so that the callback kept by the service does not hold the coordinator alive after
        // TearDown releases it.
        std::weak_ptr<PersonalizationCoordinator> weak = personalization;
        auto learn = [this, weak](std::string heard, std::string meant, std::optional<Uuid> row) {
            // Detached: the callback returns before the pair is stored, so a test has to poll
            // pairs() for it. If the coordinator is already gone, the correction is dropped.
            if (auto p = weak.lock()) spawnDetached(main, p->learnVoiceCorrection(heard, meant, wallNow(), row));
        };
        PersonalizationWiring::installSessionCallbacks(*session, personalization, main);
        service = EditByVoiceService::make({settings,
                                            main,
                                            clock,
                                            session,
                                            controller,
                                            listener,
                                            monitor,
                                            std::make_shared<EditByVoiceMeter>(),
                                            nullptr,
                                            learn,
                                            {}});
    }

    // Keeps the fraction of a second: 1500 ms after the epoch becomes 1.5.
    Date wallNow() const {
        return Date::fromUnixSeconds(std::chrono::duration<double>(wallClock.now().time_since_epoch()).count());
    }
    // Reads through the same store the coordinator was given, waiting until the task has its
    // answer.
    std::vector<VoiceCorrectionPair> pairs() { return run(corrections->learnedPairs()); }

    platform::ScopedLogCapture log;
    SystemWallClock wallClock;
    SystemUptimeClock uptime;
    // Threads, strands and the folder are declared before the stores and coordinators that use
    // them. Members are destroyed in reverse, so the users go first.
    ThreadExecutor storeThread{"store"};
    ThreadExecutor busThread{"bus"};
    Strand engineActor{pool};
    Strand actor{pool};
    testing::TemporaryFolder folder;
    AppSettings settings{SettingsStore::inMemory()};
    std::shared_ptr<ModelContainer> container;
    std::shared_ptr<HistoryStore> history;
    std::shared_ptr<PersonalizationStore> store;
    std::shared_ptr<StoreVoiceCorrections> corrections;
    std::shared_ptr<DictationTranscriberEngine> engine;
    std::shared_ptr<PersonalizationCoordinator> personalization;
    std::shared_ptr<DictationSessionCoordinator> session;
    std::shared_ptr<SystemSelectionReader> fieldReader;
    std::unique_ptr<SystemPreviousDictationField> previousField;
    std::shared_ptr<testing::FakeSelectionReader> reader = std::make_shared<testing::FakeSelectionReader>();
    std::shared_ptr<testing::FakeInstructionListener> heard = std::make_shared<testing::FakeInstructionListener>();
    std::shared_ptr<EditByVoiceController> controller;
    std::shared_ptr<EditByVoiceService> service;
};

TEST_F(UndoVoiceCorrectionDesktopTest, UndoAfterASpokenReplacementTakesTheLearnedPairBack) {
    // Start and length: "call me " takes 8 characters, so 8 and 3 select "jon".
    startField({"--select", "8", "3"}, "call me jon tomorrow");
    if (HasFatalFailure()) return;
    // The fake selection has to repeat what the field really holds, because the paste lands on the
    // field's own selection.
    reader->select("jon", "call me jon tomorrow");
    heard->transcript = "john";
    EditByVoiceController& controller = *service->controller();
    // The press is pumped to its end before the release is spawned, so the two halves of the chord
    // cannot overlap.
    auto pressed = spawn(main, controller.chordDown());
    ASSERT_TRUE(pumpUntil([&] { return pressed.isFinished(); }));
    auto released = spawn(main, controller.chordUp());
    ASSERT_TRUE(pumpUntil([&] { return released.isFinished(); }));
    ASSERT_TRUE(pumpUntil([&] { return fieldText() == "call me john tomorrow"; }))
        << "the field holds \"" << fieldText().value_or("<nothing>") << "\"";
    // Learning runs detached after the paste, hence the wait. It is an assertion because
    // pairs()[0] below needs an element.
    ASSERT_TRUE(pumpUntil([&] { return pairs().size() == 1; })) << "the replacement was not learned";
    // The pair runs from the replaced word to the spoken one: "jon" is heard, "john" is meant.
    EXPECT_EQ(pairs()[0].heard, "jon");
    EXPECT_EQ(pairs()[0].meant, "john");

    // "undo" with nothing selected, as the edit chord's undo asks.
    const PreviousDictationOutcome undone = run(session->undoLastChange());
    EXPECT_TRUE(undone.is<PreviousDictationOutcome::Done>()) << caseName(undone);
    EXPECT_TRUE(pumpUntil([&] { return fieldText() == "call me jon tomorrow"; }))
        << "the field holds \"" << fieldText().value_or("<nothing>") << "\"";
    // Checked apart from the text, since the field and the store are changed separately and one
    // could be put back without the other.
    EXPECT_TRUE(pumpUntil([&] { return pairs().empty(); })) << "the learned pair is still in the store";
}

} // namespace
} // namespace quillotte
