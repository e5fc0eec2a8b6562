#pragma once

#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "DictationCore/Speech/SpeechModelPreparationProgress.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/App/AppPill.h"
#include "ZudavavozIze/App/AppServices.h"
#include "ZudavavozIze/App/OnboardingStep.h"
#include "ZudavavozIze/App/PermissionProbe.h"
#include "ZudavavozIze/App/WhisperModelState.h"
#include "ZudavavozIze/Audio/AudioDucker.h"
#include "ZudavavozIze/Formatting/FormattingCleanupWiring.h"
#include "ZudavavozIze/Pill/PillPanelController.h"
#include "ZudavavozIze/Previous/SystemPreviousDictationField.h"
#include "ZudavavozIze/Selection/SystemSelectionReader.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
#include "ZudavavozIze/Session/EventTapHotkeyMonitor.h"
#include "ZudavavozIze/Sounds/SoundCuePlayer.h"
#include "ZudavavozIze/Underline/CaretUnderlineCoordinator.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AppSettings;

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
// Without a data store (none can be opened yet) the application runs the
// store-less road throughout: no history or personalization adapter, no
// seeding, no migration, no speaker profile, no account check.
class AppEnvironment final : public std::enable_shared_from_this<AppEnvironment> {
public:
    struct Options {
        // The delegate opens the store; false leaves it closed without a word.
        bool opensStore = true;
        // False: start() leaves the trigger monitor stopped (the trigger is
        // driven from elsewhere, as the --dictate-file road does).
        bool startsTrigger = true;
    };

    // What the speech-engine factory builds engines with.
    struct EngineServices {
        std::function<SerialExecutor&()> makeActorExecutor;
        BlockingPool* blocking = nullptr;
        std::shared_ptr<platform::SpeechRecognitionSystem> recognition;
        std::shared_ptr<WhisperModelProviding> whisperModels;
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

    // --- Engine factories: always give an engine ---
    static std::shared_ptr<SpeechEngine> makeSpeechEngine(const AppSettings& settings, const EngineServices& services);
    static std::shared_ptr<CleanupEngine> makeCleanupEngine(const std::vector<std::string>& speakerProfileLines,
                                                            const AppSettings& settings);
    static std::shared_ptr<CleanupEngine> makeAppleCleanupEngine(const AppSettings& settings,
                                                                 const std::vector<std::string>& speakerProfileLines);
    EngineServices engineServices() const;

    // --- Factories of construction values ---
    // Accessibility first, copy only last; the services' workspace is set.
    static std::vector<std::shared_ptr<TextInserter>> makeInserters(const AppSettings& settings, const AppServices& s);
    static AudioCaptureEngine::Options captureOptions(const AppSettings& settings);
    static std::optional<std::string> preferredInputDeviceUID(const AppSettings& settings);
    static std::string triggerHintText(const std::string& triggerName, const HotkeyMonitorAvailability& availability);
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
    void downloadWhisperModel();
    void refreshWhisperModelState();
    void switchSpeechEngine();
    void reloadSpeakerProfile();

    // --- The session's presentation ---
    void bindAudioDucker();
    std::string menuBarSymbolName() const;
    std::string menuBarAccessibilityTitle() const;

    // --- Set-up and restart ---
    void setSetupWindowOpener(std::function<void()> opener, bool isPreferred);
    void resumeSetupAfterLaunch();
    std::optional<OnboardingStep> setupStepNeededAfterLaunch() const;
    void relaunchApp();
    // The login item follows the "launch at login" setting.
    void applyLoginItem();

    // --- The store's rows (nothing without a store) ---
    void setInsertionDenied(bool denied, std::string bundleIdentifier);
    void recheckCloudAccount();
    bool hasStore() const { return false; }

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
    Observable<bool> didAskForAccessibility{false};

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
    static Task<void> whisperDownload(Weak weak);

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
    std::shared_ptr<AudioCaptureEngine> captureEngine_;
    std::shared_ptr<DictationSessionCoordinator> coordinator_;
    std::unique_ptr<SystemSelectionReader> selectionReader_;
    std::unique_ptr<SystemPreviousDictationField> previousDictationField_;
};

} // namespace quillotte
