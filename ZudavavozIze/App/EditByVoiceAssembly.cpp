/*
 * Builds edit by voice as one graph of objects and hands it to a service. Speech goes from a
 * capture engine and a speech engine into a listener; the listener, the selection reader, the
 * rewriter and the applier then meet in one controller. The service gets that controller with the
 * chord monitor, the level meter, the card's panel and two callbacks into personalization. A
 * missing microphone or language model factory stops the build, while missing panels, motion, look
 * or store leave out just their own part. The chord is announced before the session starts, and
 * the service is started after it.
 */
#include "ZudavavozIze/App/EditByVoiceAssembly.h"

#include "DictationCleanup/EditByVoice/ModelEditRewriter.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCore/Concurrency/MainConfined.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "Platform/Desktop/MotionPreference.h"
#include "Platform/LanguageModel/LanguageModelLocation.h"
#include "Platform/Log/Logger.h"
#include "Platform/Paths/Paths.h"
#include "ZudavavozIze/App/EngineRegistry.h"
#include "ZudavavozIze/EditByVoice/PasteEditApplier.h"
#include "ZudavavozIze/Insertion/AccessibilityGate.h"
#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"
#include "ZudavavozIze/Selection/SystemSelectionReader.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
#include "ZudavavozIze/Session/PersonalizationAdapter.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/Settings/InputDevicePreference.h"
#include "ZudavavozIze/Views/ViewEnvironmentSource.h"

namespace quillotte {

namespace {

// Reads the same file setting as the clean-up model in EngineRegistry, but does not look whether
// the file is there, so a model not yet in place does not keep the feature from being built. The
// factory is called untested: make() has to check it first.
std::shared_ptr<platform::LanguageModel> editLanguageModel(const AppSettings& settings, const AppServices& services) {
    const auto file = platform::LanguageModelLocation::file(
        platform::Paths::current().data(), settings.store().value(platform::LanguageModelLocation::fileSetting));
    return services.makeLanguageModel(file);
}

} // namespace

std::shared_ptr<EditByVoiceService> EditByVoiceAssembly::make(const Dependencies& d) {
    const AppServices& s = d.services;
    // Taking back an undone spoken replacement is wired by the service itself,
    // not here: only the service records a replacement that can be undone, so
    // where it is not built there is never one to take back.
    if (!s.makeEditByVoiceMicrophone) {
        platform::Logger("Environment").notice("edit by voice is not built: it has no microphone of its own here");
        return nullptr;
    }
    // Checked before anything is built, because editLanguageModel calls this factory without a
    // test of its own.
    if (!s.makeLanguageModel) {
        platform::Logger("Environment").notice("edit by voice is not built: it has no language model here");
        return nullptr;
    }
    AppSettings& settings = d.settings;
    MainExecutor* main = s.main;

    auto meter = makeMainConfined<EditByVoiceMeter>(*main, 14);
    std::shared_ptr<SpeechEngine> speech = EngineRegistry::makeSpeechEngine(settings, d.engines);
    // The preferred input device is read once, at this point; nothing in this function passes a
    // later choice on to the capture.
    auto capture = AudioCaptureEngine::make(
        AudioCaptureEngine::Environment{s.makeActorExecutor(), *s.continuousClock, *s.uptimeClock,
                                        s.makeEditByVoiceMicrophone(), s.audioDevices, s.microphoneAccessDenied,
                                        nullptr, s.blocking},
        CaptureInstructionListener::captureOptions(preferredInputDeviceUID(settings)));
    std::weak_ptr<EditByVoiceMeter> weakMeter = meter;
    // The level callback posts to the main executor because the meter is confined to it, while the
    // listener is given an executor of its own. The meter is held weakly and locked only when the
    // posted work runs, so a level still queued when the meter goes is dropped.
    auto listener = std::make_shared<CaptureInstructionListener>(CaptureInstructionListener::Dependencies{
        capture, speech, s.makeActorExecutor(), *s.pool, *s.continuousClock, [main, weakMeter](double level) {
            main->post([weakMeter, level] {
                if (auto m = weakMeter.lock()) m->push(level);
            });
        }});

    const AccessibilityGate gate(*s.textFields, *s.keyboard);
    auto reader = std::make_shared<SystemSelectionReader>(
        SystemSelectionReader::Services{*s.workspace, gate, *s.pasteboard, *s.keys, *s.main, *s.continuousClock},
        milliseconds(400));
    // Takes the same restore setting and the same 500 ms as the dictation's inserter in
    // EnvironmentFactories, but runs on an actor executor of its own instead of the pool. The
    // restore delay is read when this is built, not at each paste.
    auto inserter = std::make_shared<PasteboardInserter>(
        PasteboardInserter::Services{*s.pasteboard, *s.keys, *s.workspace, gate, *s.main, s.makeActorExecutor(),
                                     *s.continuousClock},
        PasteboardInserter::restoreDelayFromSetting(settings.pasteRestoreDelayMilliseconds.get()), milliseconds(500));
    auto applier = std::make_shared<PasteEditApplier>(
        PasteEditApplier::Services{inserter, std::make_shared<CopyOnlyInserter>(*s.pasteboard, *s.main), *s.keys,
                                   s.makeActorExecutor(), *s.continuousClock});
    auto rewriter = std::make_shared<ModelEditRewriter>(editLanguageModel(settings, s), s.makeActorExecutor(),
                                                        *s.continuousClock, seconds(8), s.thesaurus);

    auto controller = EditByVoiceController::make(EditByVoiceController::Dependencies{
        reader, listener, rewriter, applier, s.nameTagger, *main, *s.continuousClock, *s.wallClock});
    // Stays null where the services have no panels, and is handed to the service like that.
    std::shared_ptr<EditByVoicePanelController> panel;
    if (s.panels) {
        panel = makeMainConfined<EditByVoicePanelController>(*main, controller, meter, *main, *s.continuousClock,
                                                             s.panels->makeEditByVoiceCardWindow);
        // The closures below ask the settings, the motion preference and the look each time they
        // are called, so the card follows a change without being rebuilt. The settings are held by
        // plain pointer and must outlive the panel; the look is kept alive by its closures.
        AppSettings* settingsPointer = &settings;
        panel->appearance = [settingsPointer] { return settingsPointer->pillAppearance.get(); };
        if (auto motion = s.motion) panel->reducesMotion = [motion] { return motion->reducesMotion(); };
        if (auto look = d.viewEnvironment) {
            panel->increasesContrast = [look] { return look->current().increaseContrast; };
            panel->reducesTransparency = [look] { return look->current().reduceTransparency; };
        }
    }
    // The chord comes from chordOf, as in announceEditChord, so both agree as long as the settings
    // do not change in between.
    auto monitor =
        std::make_shared<EditByVoiceMonitor>(EditByVoiceService::chordOf(settings), s.makeActorExecutor(), s.keyboard);
    std::weak_ptr<PersonalizationCoordinator> personalization = d.personalization;
    const WallClock* clock = s.wallClock;
    // Personalization is held weakly: once it is gone, a correction is dropped. The time is taken
    // when the correction arrives, not when the detached task gets to run, and keeps its fraction:
    // 1500 ms since the epoch becomes 1.5 seconds. Nothing waits for the learning to end.
    auto learn = [personalization, main, clock](std::string heard, std::string meant, std::optional<Uuid> row) {
        auto p = personalization.lock();
        if (!p) return;
        const Date at = Date::fromUnixSeconds(std::chrono::duration<double>(clock->now().time_since_epoch()).count());
        spawnDetached(*main, p->learnVoiceCorrection(std::move(heard), std::move(meant), at, row));
    };
    // The words of the personal dictionary, as a dictation reads them.
    std::function<Task<std::set<std::string>>()> dictionaryWords;
    // Without a store the function stays empty, and the service receives it empty.
    if (const auto& store = d.store) {
        auto reader = std::make_shared<PersonalizationAdapter>(store, *s.wallClock);
        // The coroutine reaches reader through the closure, so the stored function must live until
        // the task has finished. Each call takes a new snapshot, so words added to the dictionary
        // later are found.
        dictionaryWords = [reader]() -> Task<std::set<std::string>> {
            const PersonalizationSnapshot snapshot = co_await reader->snapshot();
            std::vector<std::pair<std::string, std::string>> entries;
            // A rule without a spoken form still counts, with an empty first half: one that only
            // writes "Quill" becomes ("", "Quill").
            for (const DictionaryRule& rule : DictionaryRules::parse(snapshot.dictionaryTerms))
                entries.emplace_back(rule.spoken.value_or(std::string()), rule.written);
            co_return DictationSessionCoordinator::wordsOfEntries(entries);
        };
    }
    return EditByVoiceService::make(EditByVoiceService::Dependencies{settings, *main, *s.continuousClock, d.coordinator,
                                                                     controller, listener, monitor, meter, panel,
                                                                     std::move(learn), std::move(dictionaryWords)});
}

// With no microphone factory, no keyboard, or the feature switched off, the keyboard is not called
// at all.
void EditByVoiceAssembly::announceEditChord(const AppServices& s, const AppSettings& settings) {
    if (!s.makeEditByVoiceMicrophone || !s.keyboard || !settings.editByVoiceEnabled.get()) return;
    s.keyboard->setEditChord(EditByVoiceService::chordOf(settings));
}

void EditByVoiceAssembly::start(const Dependencies& d) {
    auto service = make(d);
    if (!service) return;
    // Set before start(), so that whatever start() sets going already finds the service through
    // current(). When make() gives none, current() keeps what it had.
    EditByVoiceService::current() = service;
    service->start();
}

} // namespace quillotte
