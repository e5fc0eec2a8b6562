/*
 * Gathers what the settings window needs from the running application into one
 * SettingsWindowDependencies value and hands it to installSettingsWindow. Two sorts of things go
 * in: raw pointers into the environment's own state, and callbacks for actions and questions.
 * Callbacks that need the environment capture a weak pointer and lock it when called, so the
 * window does not keep the application alive. Answers that must be waited for come from
 * coroutines, which hold on to as little as they can while they wait.
 */
#include "ZudavavozIze/App/Shell/SettingsWindowWiring.h"

#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "DictationSpeech/Whisper/SpeechModelLedger.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "Platform/Entitlements/RuntimeEntitlementReader.h"
#include "Platform/Log/Logger.h"
#include "Platform/Paths/Paths.h"
#include "Platform/Workspace/DesktopEntryIndex.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/EngineRegistry.h"
#include "ZudavavozIze/App/Shell/AcknowledgementsWindowController.h"
#include "ZudavavozIze/App/Shell/HistoryPageServices.h"
#include "ZudavavozIze/App/Shell/PresentationController.h"
#include "ZudavavozIze/App/WhisperModelProviding.h"
#include "ZudavavozIze/EditByVoice/EditByVoiceService.h"
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/SettingsWindowInstall.h"

#include <QDesktopServices>
#include <QUrl>

#include <clocale>
#include <filesystem>

namespace quillotte {

namespace {

// Stores the hub's recommendation in the environment, on the main executor.
Task<void> recommend(std::weak_ptr<AppEnvironment> weak, std::shared_ptr<WhisperModelProviding> models) {
    // No strong reference to the environment is held across this wait, so a slow answer cannot
    // delay its destruction. The parameters are taken by value and live in the coroutine's frame,
    // which keeps the provider alive until it has answered.
    std::optional<std::string> variant = co_await models->recommendedVariant();
    auto env = weak.lock();
    // An answer that arrives after the environment has gone, or after the caller cancelled, is
    // dropped here without touching the stored recommendation.
    if (!env || isCancelled()) co_return;
    env->speech().whisperRecommendedVariant.set(std::move(variant));
}

// Runs on the main executor and answers there.
Task<void> readChannels(std::shared_ptr<AudioCaptureEngine> engine, std::function<void(std::optional<int>)> answer) {
    // Stays empty when there is no engine or no snapshot yet, and the answer is still given. A
    // snapshot with two channels answers 2.
    std::optional<int> channels;
    if (engine) {
        std::optional<platform::AudioInputSnapshot> snapshot = co_await engine->lastInputSnapshot();
        if (snapshot) channels = static_cast<int>(snapshot->channelCount);
    }
    answer(channels);
}

} // namespace

void installSettingsWindowFor(AppEnvironment& environment) {
    SettingsWindowDependencies d;
    // This and the other addresses taken below point into the environment and are valid only as
    // long as it lives; isLive lets the window's side ask about that.
    d.settings = &environment.settings();
    d.main = environment.services().main;
    // The environment must already be owned by a shared_ptr here. Otherwise this weak pointer is
    // empty, isLive answers false and the callbacks that lock it find nothing.
    std::weak_ptr<AppEnvironment> weak = environment.weak_from_this();
    d.isLive = [weak] { return !weak.expired(); };
    d.hooks.applyCaptureSettings = [weak] {
        if (auto env = weak.lock(); env && env->coordinator()) env->coordinator()->applyCaptureSettings();
    };
    d.hooks.reapplySettings = [weak] {
        // The edit-by-voice service is reached through its own current() and not through the
        // environment, so it takes up the settings even when the lock fails.
        if (auto env = weak.lock()) env->switchSpeechEngine();
        if (auto& service = EditByVoiceService::current()) service->applySettings();
    };
    d.hooks.logAppeared = [] { platform::Logger("Settings").notice("settings window appeared"); };
    d.hooks.windowOpened = [] { ActivationPolicy::windowOpened(); };
    d.hooks.windowClosed = [] { ActivationPolicy::windowClosed(); };
    d.history = environment.store().historyStore();
    d.historyErased = [weak] {
        if (auto env = weak.lock(); env && env->coordinator()) env->coordinator()->forgetLastDictation();
    };
    d.followHistory = environment.store().historyFollower();
    d.personalization = environment.store().personalizationStore();
    d.clock = environment.services().wallClock;
    // A preview plays whatever the cue switches say; the pane is on the main thread.
    d.previewCue = [sounds = environment.sounds()](SoundCue cue) {
        if (sounds) sounds->playPreview(cue);
    };
    d.syncDecision = &environment.sync().syncDecision;
    d.cloudAccount = &environment.sync().cloudAccount;
    // Decided once, at installation: without an activity at this moment the field keeps its
    // default, and an activity made later is not picked up.
    if (environment.sync().activity()) d.syncActivity = &environment.sync().activity()->summary();
    d.entitledContainers = [] { return platform::RuntimeEntitlementReader().cloudKitContainers(); };
    d.recheckCloudAccount = [weak] {
        if (auto env = weak.lock()) env->sync().recheckCloudAccount();
    };
    d.loginItem = environment.services().loginItem;
    if (environment.services().launcher) d.executable = environment.services().launcher->currentExecutable();
    d.setInsertionDenied = [weak](bool denied, std::string id) {
        if (auto env = weak.lock()) env->store().setInsertionDenied(denied, std::move(id));
    };
    d.runSetupAgain = [weak] {
        auto env = weak.lock();
        if (!env) return;
        // The step is set before the window is opened, so that setup comes up with the welcome
        // step already pending.
        env->setup().pendingOnboardingStep.set(OnboardingStep::welcome);
        env->setup().openSetupWindow();
    };
    // The callback holds the device service itself, so listing devices does not depend on the
    // environment. Without such a service the field keeps its default.
    if (auto devices = environment.services().audioDevices)
        d.inputDevices = [devices] { return devices->inputDevices(); };
    d.whisperModel = &environment.speech().whisperModel;
    d.recommendedVariant = &environment.speech().whisperRecommendedVariant;
    d.downloadWhisperModel = [weak] {
        if (auto env = weak.lock()) env->speech().whisperModelDownloads().download();
    };
    // Starts the question and returns the function that cancels it. An empty function comes back
    // when nothing could be started, so the caller has to test it before calling.
    d.askRecommendedVariant = [weak]() -> std::function<void()> {
        auto env = weak.lock();
        if (!env || !env->services().main || !env->services().whisperModels) return {};
        auto handle = spawn(*env->services().main, recommend(weak, env->services().whisperModels));
        // The lambda is mutable because cancel() acts on its own copy of the handle. Once
        // cancelled, recommend() stores nothing even if the answer still arrives.
        return [handle]() mutable { handle.cancel(); };
    };
    d.dataFolder = platform::Paths::current().data();
    d.showVoicePage = [] {
        if (auto presentation = PresentationController::shared()) presentation->showVoicePage();
    };
    // These fields are filled only if personalization exists at installation. The two callbacks
    // hold the coordinator weakly: once it is gone, the listening list is empty and applying the
    // configuration does nothing.
    if (const auto& personalization = environment.personalization()) {
        d.capability = &personalization->capability;
        d.customModelStatus = &personalization->customModelStatus;
        std::weak_ptr<PersonalizationCoordinator> coordinator = personalization;
        d.listeningFor = [coordinator] {
            auto c = coordinator.lock();
            return c ? c->listeningFor.get() : std::vector<std::string>{};
        };
        d.applyEngineConfiguration = [coordinator, main = environment.services().main] {
            if (auto c = coordinator.lock(); c && main) spawnDetached(*main, c->applyEngineConfiguration());
        };
    }
    // Without an environment or a main executor, answer is not called at all. Otherwise it is
    // called later from readChannels, with an empty value when there is no capture engine.
    d.readInputChannels = [weak](std::function<void(std::optional<int>)> answer) {
        auto env = weak.lock();
        if (!env || !env->services().main) return;
        spawnDetached(*env->services().main, readChannels(env->captureEngine(), std::move(answer)));
    };
    // The service is looked up at each call, and null means that there is none at present.
    d.editByVoiceProblem = []() -> Observable<std::optional<HotkeyMonitorAvailability>>* {
        auto& service = EditByVoiceService::current();
        return service ? &service->problem : nullptr;
    };
    d.openSettings = [](SystemSettingsLink link) { openSystemSettings(link); };
    // False also while the session's abilities are not known, so true means that the shortcuts
    // portal was positively reported as the trigger's source.
    d.triggerIsDesktopShortcut = [weak] {
        auto env = weak.lock();
        if (!env) return false;
        const auto& session = env->permissions().sessionAbilities.get();
        return session && session->trigger.source == platform::TriggerSource::shortcutsPortal;
    };
    // The pane's status is the language model's, whichever engine is chosen:
    // the model is asked itself (the one the on-device engine shares), and a
    // model file that is not in place is said as such.
    d.cleanupAvailability = [weak]() -> Task<CleanupEngineAvailability> {
        // The coroutine is an inner lambda without captures, and the weak pointer is passed as a
        // parameter. Captures live in the closure object and not in the coroutine's frame, so a
        // capturing coroutine would read freed memory if the stored callback were destroyed during
        // the wait. Parameters are copied into the frame.
        return [](std::weak_ptr<AppEnvironment> w) -> Task<CleanupEngineAvailability> {
            std::shared_ptr<platform::LanguageModel> model;
            if (auto env = w.lock()) {
                if (EngineRegistry::missingLanguageModel(env->settings(), env->cleanupServices()))
                    co_return CleanupEngineAvailability::modelNotReady();
                model = EngineRegistry::cleanupLanguageModel(env->settings(), env->cleanupServices());
            }
            // The environment's lock ended with the block above, so only the model is kept alive
            // during the wait. An environment that has gone leaves the model null and gives the
            // same answer as a missing one.
            if (!model) co_return CleanupEngineAvailability::modelNotReady();
            const platform::LanguageModelAvailability answer = co_await model->availability();
            co_return AppleOnDeviceCleanupEngine::engineAvailability(answer);
        }(weak);
    };
    d.cleanupModelIsMissing = [weak] {
        // With the environment gone this answers false, which here means that nothing is reported
        // missing.
        auto env = weak.lock();
        return env && EngineRegistry::missingCleanupModel(env->settings(), env->cleanupServices()).has_value();
    };
    // Has three answers: empty when it cannot be told (no environment, provider, defaults or model
    // folder), otherwise true or false by whether the ledger lists the neuralEngine stage for that
    // folder.
    d.speechModelIsBuilt = [weak]() -> std::optional<bool> {
        auto env = weak.lock();
        if (!env || !env->services().whisperModels || !env->services().defaults) return std::nullopt;
        const auto folder = env->services().whisperModels->modelFolder();
        if (!folder) return std::nullopt;
        return SpeechModelLedger::preparedStages(*folder, *env->services().defaults)
            .contains(SpeechModelStage::neuralEngine);
    };
    d.cleanupProblem = &environment.cleanup().cleanupProblem;
    // Compare models: the History window of its own, beside the settings, at
    // its History section even when left open on Insights, since the row
    // promises the page where the re-clean lab runs.
    d.openHistory = [weak] {
        auto env = weak.lock();
        if (!env) return;
        // The text size is read at the moment of opening, so the window gets the scale now in
        // force.
        historyWindow(*env).show(readingScaleOf(env->settings().textSize.get()), HistoryWindowSection::history);
        if (env->services().activate) env->services().activate();
    };
    d.installedApplications = [] {
        std::vector<std::string> ids;
        // The index is loaded anew at each call, so applications installed while the program runs
        // are found as well. Identifiers keep the index's order.
        const auto index = platform::DesktopEntryIndex::load(platform::DesktopEntryIndex::standardDataFolders());
        for (const auto& entry : index.applications()) ids.push_back(entry.identifier);
        return ids;
    };
    d.versionText = AcknowledgementsWindowController::appVersionText();
    // The pane hands the file itself to the desktop's default application;
    // the menus show it in the program's own window.
    d.showLicences = [] {
        const std::filesystem::path file = AcknowledgementsWindowController::acknowledgementsFile();
        // The error_code overload makes a failed lookup count as no file instead of throwing, and
        // then nothing is opened.
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error))
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    };
    // With a null second argument setlocale only asks for the current numeric locale and changes
    // nothing.
    if (const char* locale = std::setlocale(LC_NUMERIC, nullptr)) d.locale = locale;
    // Must stay last: the filled value is moved away here, so a field set afterwards would not
    // reach the window.
    installSettingsWindow(std::move(d));
}

} // namespace quillotte
