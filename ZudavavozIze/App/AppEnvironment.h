#pragma once

#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "DictationCore/Speech/SpeechModelPreparationProgress.h"
#include "DictationData/History/HistoryRetention.h"
#include "DictationData/History/PendingDictationJournal.h"
#include "DictationData/Sync/CloudAccountReading.h"
#include "DictationData/Sync/CloudAccountStatus.h"
#include "DictationData/Sync/SyncActivityMonitor.h"
#include "DictationData/Sync/SyncDecision.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/App/AppPill.h"
#include "ZudavavozIze/App/AppRelaunching.h"
#include "ZudavavozIze/App/AppServices.h"
#include "ZudavavozIze/Onboarding/OnboardingStep.h"
#include "ZudavavozIze/Permissions/PermissionProbe.h"
#include "ZudavavozIze/SpeechModel/WhisperModelDownloading.h"
#include "ZudavavozIze/SpeechModel/WhisperModelState.h"
#include "ZudavavozIze/Audio/AudioDucker.h"
#include "ZudavavozIze/Formatting/FormattingCleanupWiring.h"
#include "ZudavavozIze/Pill/PillPanelController.h"
#include "ZudavavozIze/Previous/SystemPreviousDictationField.h"
#include "ZudavavozIze/Selection/SystemSelectionReader.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
#include "ZudavavozIze/Session/EventTapHotkeyMonitor.h"
#include "ZudavavozIze/Sounds/SoundCuePlayer.h"
#include "ZudavavozIze/Underline/CaretUnderlineCoordinator.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AppSettings;
class HistoryRetentionService;
struct CleanupEngineServices;
struct SpeechEngineServices;
class CorrectionEventBus;
class HistoryStore;
class ModelContainer;
class PersonalizationCoordinator;
class PersonalizationStore;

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
// to the executors. Tasks started here hold the environment weakly and end
// quietly once it is gone.
//
// The store (two SQLite files in the data folder) is opened while the
// environment is built; the history and personalization stores each run on
// a thread of their own. A store that does not open is said in the log and
// in storeProblem, and the application runs the store-less road throughout:
// no history or personalization adapter, no seeding, no migration, no
// speaker profile, no retention, no account check.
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

    // --- Start-up ---
    void start();
    bool hasStarted() const { return started_; }
    // The application delegate's launch work has been done.
    void setLaunchFinished() { launchFinished_ = true; }

    // What EngineRegistry builds this process's engines with.
    SpeechEngineServices engineServices() const;
    CleanupEngineServices cleanupServices() const;

    // --- Factories of construction values ---
    // Accessibility first, copy only last; the services' workspace is set.
    static std::vector<std::shared_ptr<TextInserter>> makeInserters(const AppSettings& settings, const AppServices& s);
    static AudioCaptureEngine::Options captureOptions(const AppSettings& settings);
    // The hint for the current trigger and problem.
    std::string triggerHint() const;

    // --- The trigger and the grants ---
    void startTrigger();
    void checkPostEventRight();
    void confirmPostEventRight();
    void watchInputMonitoringGrant();
    // The machine woke up.
    void handleWake();

    // --- The speech engine ---
    void warmUpSpeechEngine(bool announces, std::shared_ptr<SpeechEngine> engine);
    bool isAppSurfaceVisible() const;
    // Keeps whisperModel current.
    WhisperModelDownloading& whisperModelDownloads() const { return *whisperModelDownloads_; }
    void switchSpeechEngine();
    void reloadSpeakerProfile();
    // A stored speaker profile's text as the clean-up engine's lines.
    static std::vector<std::string> speakerProfileLines(const std::string& text);

    // --- The session's presentation ---
    void bindAudioDucker();
    std::string menuBarSymbolName() const;
    std::string menuBarAccessibilityTitle() const;

    // --- Set-up and restart ---
    void setSetupWindowOpener(std::function<void()> opener, bool isPreferred);
    void resumeSetupAfterLaunch();
    std::optional<OnboardingStep> setupStepNeededAfterLaunch() const;
    AppRelaunching& relauncher() const { return *relauncher_; }
    // The login item follows the "launch at login" setting.
    void applyLoginItem();

    // --- The store's rows (nothing without a store) ---
    void setInsertionDenied(bool denied, std::string bundleIdentifier);
    // Watches the cloud mirror's activity and asks for the account once; the
    // store's decision is known by then (AppEnvironmentSync.cpp).
    void startSyncMonitoring();
    // Asks the cloud service for the account again, in the background, when
    // the running store syncs; the answer arrives in `cloudAccount`.
    void recheckCloudAccount();
    const std::shared_ptr<SyncActivityMonitor>& syncActivity() const { return syncActivity_; }
    bool hasStore() const { return modelContainer_ != nullptr; }
    // None when the store did not open (or was not asked to).
    const std::shared_ptr<ModelContainer>& modelContainer() const { return modelContainer_; }
    const std::shared_ptr<HistoryStore>& historyStore() const { return historyStore_; }
    const std::shared_ptr<PersonalizationStore>& personalizationStore() const { return personalizationStore_; }
    // The process's bus of corrections written to history; none without a store.
    const std::shared_ptr<CorrectionEventBus>& correctionEvents() const { return correctionEvents_; }
    // Called on the main executor after each dictation written to history.
    std::function<void()> onHistoryDidChange;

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
    const std::shared_ptr<AudioDucker>& audioDucker() const { return audioDucker_; }
    const std::shared_ptr<SoundCuePlayer>& sounds() const { return sounds_; }
    const std::shared_ptr<AudioCaptureEngine>& captureEngine() const { return captureEngine_; }
    const std::shared_ptr<DictationSessionCoordinator>& coordinator() const { return coordinator_; }
    // Learning from the user (AppEnvironmentPersonalization.cpp).
    const std::shared_ptr<PersonalizationCoordinator>& personalization() const { return personalization_; }
    const platform::Logger& log() const { return log_; }

    // --- Observable state ---
    Observable<std::shared_ptr<SpeechEngine>, Notify::always> speechEngine;
    FormattingCleanupWiring::EngineField cleanupEngine;
    // Absent: nothing is wrong.
    Observable<std::optional<HotkeyMonitorAvailability>> hotkeyProblem;
    Observable<std::optional<OnboardingStep>> pendingOnboardingStep;
    Observable<bool> isObservingWake{false};
    Observable<std::optional<TaskHandle<void>>> grantWatcher;
    Observable<std::optional<TaskHandle<void>>> postEventWatcher;
    Observable<WhisperModelState> whisperModel{WhisperModelState::notDownloaded()};
    Observable<std::optional<std::string>> whisperRecommendedVariant;
    Observable<std::optional<SpeechModelPreparationProgress>> speechModelPreparation;
    // How the last warm-up of an engine ended; none while one runs, and
    // before the first.
    struct SpeechWarmUp {
        std::shared_ptr<SpeechEngine> engine;
        std::optional<std::string> failure;
    };
    Observable<std::optional<SpeechWarmUp>, Notify::always> speechWarmUp;
    Observable<bool> didAskForAccessibility{false};
    Observable<std::optional<SyncDecision>> syncDecision;
    Observable<CloudAccountStatus> cloudAccount{CloudAccountStatus::notChecked};
    // What the user is told about the store: it did not open, or a file of
    // it was unreadable and set aside. None: nothing to tell.
    Observable<std::optional<std::string>> storeProblem;
    // The settings file could not be read and was moved aside, so every
    // setting is back at its default: said once, for this run.
    Observable<std::optional<std::string>> settingsNotice;
    // The clean-up model chosen did not load (a file cut short, not a
    // model): why, for the tooltip. None: it loaded, or none is chosen.
    Observable<std::optional<std::string>> cleanupProblem;

    // Plain fields.
    std::vector<std::string> speakerProfile;
    std::function<void()> setupWindowOpener;
    bool hasPreferredSetupWindowOpener = false;

    // Why the trigger monitor last failed to start, when it did.
    const std::optional<std::string>& triggerFailure() const { return triggerFailure_; }

private:
    AppEnvironment(AppSettings& settings, AppServices services, Options options);
    void build();
    void installCallbacks();
    void buildPersonalization();
    void startPersonalization();
    void handPersonalizationEngine(std::shared_ptr<SpeechEngine> engine);
    void buildCaretUnderline();
    void buildPill();
    void observeWake();
    void observeSession();
    void observeLoginSetting();
    std::optional<HotkeyMonitorAvailability> availabilityAfterFailedStart() const;
    using Weak = std::weak_ptr<AppEnvironment>;

    static Task<void> triggerStart(Weak weak, std::shared_ptr<EventTapHotkeyMonitor> monitor);
    static Task<void> postEventWatch(Weak weak, ContinuousClock* clock);
    static Task<void> inputMonitoringWatch(Weak weak, ContinuousClock* clock);
    static Task<void> warmUp(std::shared_ptr<AppEnvironment> self, bool announces, std::shared_ptr<SpeechEngine> engine);
    static Task<bool> preparingNotice(Weak weak, ContinuousClock* clock);
    void useDownloadedWhisperModel();

    // The store (AppEnvironmentStores.cpp).
    void openStore();
    void seedInsertionDenyListIfNeeded();
    void tellSettingsReset();
    void checkCleanupModel();
    static Task<void> cleanupModelCheck(Weak weak, std::shared_ptr<CleanupEngine> engine, MainExecutor* main);
    // A damaged store met in use: said, set aside, its readable rows carried over.
    void handleStoreDamage(const std::string& what);
    void migrateDeviceKind();

    AppSettings& settings_;
    AppServices services_;
    Options options_;
    platform::Logger log_{"Environment"};
    bool started_ = false;
    bool launchFinished_ = false;
    bool setupWindowShownThisLaunch_ = false;
    std::optional<std::string> triggerFailure_;

    std::shared_ptr<AudioDucker> audioDucker_;
    std::shared_ptr<PermissionProbe> permissions_;
    std::shared_ptr<EventTapHotkeyMonitor> hotkeyMonitor_;
    std::vector<std::shared_ptr<TextInserter>> inserters_;
    std::shared_ptr<CaretUnderlineCoordinator> caretUnderline_;
    std::shared_ptr<PillModel> pillModel_;
    std::shared_ptr<PillPanelController> pillController_;
    std::shared_ptr<AppPill> pill_;
    std::shared_ptr<SoundCuePlayer> sounds_;
    std::shared_ptr<SyncActivityMonitor> syncActivity_;
    std::shared_ptr<CloudAccountReading> cloudAccountReader_;
    static Task<void> cloudAccountCheck(Weak weak, std::shared_ptr<CloudAccountReading> reader, std::string container);
    std::shared_ptr<AudioCaptureEngine> captureEngine_;
    std::shared_ptr<DictationSessionCoordinator> coordinator_;
    std::shared_ptr<PersonalizationCoordinator> personalization_;
    std::unique_ptr<SystemSelectionReader> selectionReader_;
    std::unique_ptr<SystemPreviousDictationField> previousDictationField_;

    std::shared_ptr<ModelContainer> modelContainer_;
    std::shared_ptr<HistoryStore> historyStore_;
    // Rows of dictations delivered before their row was committed.
    std::shared_ptr<PendingDictationJournal> pendingDictations_;
    std::shared_ptr<PersonalizationStore> personalizationStore_;
    std::shared_ptr<CorrectionEventBus> correctionEvents_;
    std::shared_ptr<HistoryRetentionService> retention_;
    std::shared_ptr<WhisperModelDownloading> whisperModelDownloads_;
    std::shared_ptr<AppRelaunching> relauncher_;
};

} // namespace quillotte
