#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/App/AppPill.h"
#include "ZudavavozIze/App/AppRelaunching.h"
#include "ZudavavozIze/App/AppServices.h"
#include "ZudavavozIze/App/AppStore.h"
#include "ZudavavozIze/App/CleanupEngineControl.h"
#include "ZudavavozIze/App/DesktopViewEnvironment.h"
#include "ZudavavozIze/App/LoginItemSync.h"
#include "ZudavavozIze/App/SessionStatusBinding.h"
#include "ZudavavozIze/App/SetupResumption.h"
#include "ZudavavozIze/App/SpeechEngineControl.h"
#include "ZudavavozIze/App/SyncMonitoring.h"
#include "ZudavavozIze/App/TriggerControl.h"
#include "ZudavavozIze/Audio/AudioDucker.h"
#include "ZudavavozIze/Permissions/PermissionProbe.h"
#include "ZudavavozIze/Pill/PillPanelController.h"
#include "ZudavavozIze/Previous/SystemPreviousDictationField.h"
#include "ZudavavozIze/Selection/SystemSelectionReader.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
#include "ZudavavozIze/Session/EventTapHotkeyMonitor.h"
#include "ZudavavozIze/Sounds/SoundCuePlayer.h"
#include "ZudavavozIze/Underline/CaretUnderlineCoordinator.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AppSettings;
class HistoryRetentionService;
struct CleanupEngineServices;
class PersonalizationCoordinator;

// The composition root: builds every long-lived object of the application
// in a fixed order, wires them to each other, owns them until the process
// ends, and publishes the few observable values the windows, the tray icon
// and set-up watch. Made once per process by the application delegate right
// after the settings model, and started once, when the application has
// finished launching. Nothing runs before start(): no task, observer, key
// watch or microphone.
//
// Threads. The main executor runs on the Qt main thread: the environment,
// the session coordinator, the inserters' main-thread parts, the pill and
// every observable value here are touched only there, and every callback
// installed here comes back there. Every libatspi call runs on the one
// accessibility thread that Platform/Accessibility owns, never on the main
// thread, which never dispatches the accessibility bus. Blocking engine work
// (model loads, decoding, typing keys) goes through the blocking pool; the
// capture engine, each speech engine and the trigger monitor are actors on
// serial executors of their own; the key watch, libpulse, the D-Bus watches
// and the playback of a recording have threads of their own that only post
// to the executors. Tasks started here and by the services it owns hold
// their owner weakly and end quietly once it is gone.
//
// The store (AppStore) is opened while the environment is built. A store
// that does not open is said in the log and in store().problem, and the
// application runs the store-less road throughout: no history or
// personalization adapter, no seeding, no migration, no speaker profile, no
// retention, no account check.
//
// What the environment owns beyond the long-lived objects it builds is each
// a service of its own, reached through one accessor: the store, sync
// monitoring, the trigger and its grants, the speech and clean-up engines,
// set-up's resumption, the session's status, and the login item.
class AppEnvironment final : public std::enable_shared_from_this<AppEnvironment> {
public:
    struct Options {
        // The delegate opens the store; false leaves it closed without a word.
        bool opensStore = true;
        // False: start() leaves the trigger monitor stopped (the trigger is
        // driven from elsewhere, as the --dictate-file road does).
        bool startsTrigger = true;
        // False: the one-time writes of a first start (the deny list's
        // seeding, the device-kind migration and its settings key) are left
        // to the application; the --dictate-file road never writes settings.
        bool writesSettings = true;
    };

    // Main executor only. The settings and the services outlive it.
    static std::shared_ptr<AppEnvironment> make(AppSettings& settings, AppServices services, Options options);
    static std::shared_ptr<AppEnvironment> make(AppSettings& settings, AppServices services) {
        return make(settings, std::move(services), Options{});
    }
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;

    void start();
    bool hasStarted() const { return started_; }

    // The menu's one line on the trigger: what to hold, or what keeps
    // holding it from doing anything yet. The menu, below the composition
    // root, reads the same text from TriggerHint.
    static std::string triggerHintText(const std::string& triggerName, const HotkeyMonitorAvailability& availability);

    // What EngineRegistry builds this process's engines with.
    SpeechEngineServices engineServices() const;
    CleanupEngineServices cleanupServices() const;

    // The settings changed: the pill's look, the speech engine, the capture
    // and the trigger follow them.
    void switchSpeechEngine();

    // --- What the windows and set-up reach through the root; each is kept
    // by the service that does the work ---
    using WhisperModelState = quillotte::WhisperModelState;
    // Absent when the store did not open.
    const std::shared_ptr<HistoryStore>& historyStore() const { return store_->historyStore(); }
    Observable<std::optional<HotkeyMonitorAvailability>>& hotkeyProblem() const { return trigger_->hotkeyProblem; }
    Observable<std::optional<SpeechModelPreparationProgress>>& speechModelPreparation() const {
        return speech_->speechModelPreparation;
    }
    Observable<WhisperModelState>& whisperModel() const { return speech_->whisperModel; }
    Observable<std::optional<OnboardingStep>>& pendingOnboardingStep() const { return setup_->pendingOnboardingStep; }
    void warmUpSpeechEngine(bool announces, std::shared_ptr<SpeechEngine> engine) const {
        speech_->warmUpSpeechEngine(announces, std::move(engine));
    }
    void downloadWhisperModel() const { speech_->whisperModelDownloads().download(); }
    void setSetupWindowOpener(std::function<void()> opener, bool isPreferred) const {
        setup_->setSetupWindowOpener(std::move(opener), isPreferred);
    }
    void resumeSetupAfterLaunch() const { setup_->resumeSetupAfterLaunch(); }
    std::optional<OnboardingStep> setupStepNeededAfterLaunch() const { return setup_->setupStepNeededAfterLaunch(); }
    void startTrigger() const { trigger_->startTrigger(); }
    void checkPostEventRight() const { trigger_->checkPostEventRight(); }
    void confirmPostEventRight() const { trigger_->confirmPostEventRight(); }
    void watchInputMonitoringGrant() const { trigger_->watchInputMonitoringGrant(); }
    void observeWake() const { trigger_->observeWake(); }
    void refreshWhisperModelState() const { speech_->whisperModelDownloads().refresh(); }
    bool isAppSurfaceVisible() const { return services_.isAppSurfaceVisible && services_.isAppSurfaceVisible(); }
    void reloadSpeakerProfile() const { cleanup_->reloadSpeakerProfile(); }
    void seedInsertionDenyListIfNeeded() const { store_->seedInsertionDenyListIfNeeded(); }
    void migrateDeviceKind() const { store_->migrateDeviceKind(); }
    void setInsertionDenied(bool denied, std::string bundleIdentifier) const {
        store_->setInsertionDenied(denied, std::move(bundleIdentifier));
    }
    void startSyncMonitoring() const { sync_->start(); }
    void recheckCloudAccount() const { sync_->recheckCloudAccount(); }
    // The engines the stored choices name, always one: EngineRegistry's rows.
    // The on-device clean-up engine is chosen inside makeCleanupEngine: no
    // Apple language model exists here to have a factory of its own.
    std::shared_ptr<SpeechEngine> makeSpeechEngine() const;
    std::shared_ptr<CleanupEngine> makeCleanupEngine(const std::vector<std::string>& speakerProfileLines) const;
    // The personalization coordinator's callbacks and start.
    void startPersonalization();

    // --- The services it owns ---
    AppStore& store() const { return *store_; }
    SyncMonitoring& sync() const { return *sync_; }
    TriggerControl& trigger() const { return *trigger_; }
    SpeechEngineControl& speech() const { return *speech_; }
    CleanupEngineControl& cleanup() const { return *cleanup_; }
    SetupResumption& setup() const { return *setup_; }
    SessionStatusBinding& sessionStatus() const { return *sessionStatus_; }
    // The session's binding to the ducker and the pill, run once more now;
    // and the tray's symbol and title for the session as it stands.
    void bindAudioDucker() const { sessionStatus_->bindAudioDucker(); }
    std::string menuBarSymbolName() const { return sessionStatus_->menuBarSymbolName(); }
    std::string menuBarAccessibilityTitle() const { return sessionStatus_->menuBarAccessibilityTitle(); }
    LoginItemSync& loginItem() const { return *loginItem_; }
    AppRelaunching& relauncher() const { return *relauncher_; }

    // --- Long-lived objects ---
    AppSettings& settings() const { return settings_; }
    const AppServices& services() const { return services_; }
    PermissionProbe& permissions() { return *permissions_; }
    const std::shared_ptr<EventTapHotkeyMonitor>& hotkeyMonitor() const { return hotkeyMonitor_; }
    const std::vector<std::shared_ptr<TextInserter>>& inserters() const { return inserters_; }
    const std::shared_ptr<AppPill>& pill() const { return pill_; }
    // The pill's model and panel controller; none when nothing is drawn
    // (no display), where the pill only logs.
    const std::shared_ptr<PillModel>& pillModel() const { return pillModel_; }
    const std::shared_ptr<PillPanelController>& pillController() const { return pillController_; }
    const std::shared_ptr<CaretUnderlineCoordinator>& caretUnderline() const { return caretUnderline_; }
    // The one view environment every surface draws by and follows.
    const std::shared_ptr<ViewEnvironmentSource>& viewEnvironment() const { return viewEnvironment_->source(); }
    DesktopViewEnvironment& desktopViewEnvironment() const { return *viewEnvironment_; }
    const std::shared_ptr<AudioDucker>& audioDucker() const { return audioDucker_; }
    const std::shared_ptr<SoundCuePlayer>& sounds() const { return sounds_; }
    const std::shared_ptr<AudioCaptureEngine>& captureEngine() const { return captureEngine_; }
    const std::shared_ptr<DictationSessionCoordinator>& coordinator() const { return coordinator_; }
    // Learning from the user; none where it is not built.
    const std::shared_ptr<PersonalizationCoordinator>& personalization() const { return personalization_; }
    const platform::Logger& log() const { return log_; }

    // The settings file could not be read and was moved aside, so every
    // setting is back at its default: said once, for this run.
    Observable<std::optional<std::string>> settingsNotice;

private:
    AppEnvironment(AppSettings& settings, AppServices services, Options options);
    void build();
    void buildCaretUnderline();
    void buildPill();
    void buildEngineControls(std::shared_ptr<SpeechEngine> speech, std::shared_ptr<CleanupEngine> cleanup);
    void installCallbacks();
    void tellSettingsReset();

    AppSettings& settings_;
    AppServices services_;
    Options options_;
    platform::Logger log_{"Environment"};
    bool started_ = false;

    std::shared_ptr<AudioDucker> audioDucker_;
    std::shared_ptr<DesktopViewEnvironment> viewEnvironment_;
    std::shared_ptr<PermissionProbe> permissions_;
    std::shared_ptr<EventTapHotkeyMonitor> hotkeyMonitor_;
    std::shared_ptr<TriggerControl> trigger_;
    std::vector<std::shared_ptr<TextInserter>> inserters_;
    std::shared_ptr<CaretUnderlineCoordinator> caretUnderline_;
    std::shared_ptr<PillModel> pillModel_;
    std::shared_ptr<PillPanelController> pillController_;
    std::shared_ptr<AppPill> pill_;
    std::shared_ptr<SoundCuePlayer> sounds_;
    std::shared_ptr<AudioCaptureEngine> captureEngine_;
    std::shared_ptr<DictationSessionCoordinator> coordinator_;
    std::shared_ptr<PersonalizationCoordinator> personalization_;
    std::shared_ptr<SpeechEngineControl> speech_;
    std::shared_ptr<CleanupEngineControl> cleanup_;
    std::shared_ptr<SetupResumption> setup_;
    std::shared_ptr<SessionStatusBinding> sessionStatus_;
    // The input device setting, for the speech engines off the main thread.
    struct ChosenMicrophone {
        std::mutex mutex;
        std::string uid;
    };
    std::shared_ptr<ChosenMicrophone> microphone_ = std::make_shared<ChosenMicrophone>();
    Subscription microphoneWatch_;
    std::shared_ptr<LoginItemSync> loginItem_;
    std::unique_ptr<SystemSelectionReader> selectionReader_;
    std::unique_ptr<SystemPreviousDictationField> previousDictationField_;
    std::shared_ptr<AppStore> store_;
    std::shared_ptr<SyncMonitoring> sync_;
    std::shared_ptr<HistoryRetentionService> retention_;
    std::shared_ptr<AppRelaunching> relauncher_;
};

} // namespace quillotte
