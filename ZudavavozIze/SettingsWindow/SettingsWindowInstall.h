#pragma once

#include "DictationCore/Cleanup/CleanupEngineAvailability.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "DictationCore/Personalization/Service/PersonalizationValues.h"
#include "DictationData/Sync/CloudAccountStatus.h"
#include "DictationData/Sync/SyncActivitySummary.h"
#include "DictationData/Sync/SyncDecision.h"
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelManager.h"
#include "Platform/Audio/AudioInputDevice.h"
#include "ZudavavozIze/Presentation/SystemSettingsLink.h"
#include "ZudavavozIze/Session/SoundCue.h"
#include "ZudavavozIze/SettingsWindow/SettingsWindow.h"
#include "ZudavavozIze/SpeechModel/WhisperModelState.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace quillotte {

class AppSettings;
class HistoryStore;
namespace platform {
class LoginItem;
}
class PersonalizationStore;

// Everything the settings window and its panes reach of the running
// application, each as narrowly as it is used. Filled once by the
// composition root; anything may be left empty.
struct SettingsWindowDependencies {
    // Whether what the pointers below reach is still there (the application
    // they were taken from may be gone); empty: always.
    std::function<bool()> isLive;
    AppSettings* settings = nullptr;
    Executor* main = nullptr;
    SettingsWindowModel::Hooks hooks;
    std::shared_ptr<HistoryStore> history;
    // Every dictation was erased: what the program keeps of the last one goes too.
    std::function<void()> historyErased;
    // Calls back after each change of the stored dictations while the
    // subscription is kept (the History pane's count follows it).
    std::function<Subscription(std::function<void()>)> followHistory;
    std::shared_ptr<PersonalizationStore> personalization;
    const WallClock* clock = nullptr;
    std::function<void(SoundCue)> previewCue;
    const Observable<std::optional<SyncDecision>>* syncDecision = nullptr;
    std::function<std::vector<std::string>()> entitledContainers;
    const Observable<CloudAccountStatus>* cloudAccount = nullptr;
    const Observable<SyncActivitySummary>* syncActivity = nullptr;
    std::function<void()> recheckCloudAccount;
    std::string locale;
    std::shared_ptr<platform::LoginItem> loginItem;
    std::filesystem::path executable;
    std::function<void(bool denied, std::string bundleIdentifier)> setInsertionDenied;
    std::function<void()> runSetupAgain;
    std::function<std::vector<platform::AudioInputDevice>()> inputDevices;
    Observable<WhisperModelState>* whisperModel = nullptr;
    Observable<std::optional<std::string>>* recommendedVariant = nullptr;
    std::function<void()> downloadWhisperModel;
    std::function<std::function<void()>()> askRecommendedVariant;
    std::optional<std::filesystem::path> dataFolder;
    std::function<void()> showVoicePage;
    Observable<PersonalizationCapability>* capability = nullptr;
    Observable<CustomLanguageModelStatus>* customModelStatus = nullptr;
    std::function<std::vector<std::string>()> listeningFor;
    std::function<void()> applyEngineConfiguration;
    std::function<void(std::function<void(std::optional<int>)>)> readInputChannels;
    // The edit-by-voice service's problem, once the service exists.
    std::function<Observable<std::optional<HotkeyMonitorAvailability>>*()> editByVoiceProblem;
    std::function<void(SystemSettingsLink)> openSettings;
    // Whether the trigger is a shortcut the desktop binds (the global
    // shortcuts portal of a Wayland session).
    std::function<bool()> triggerIsDesktopShortcut;
    std::function<Task<CleanupEngineAvailability>()> cleanupAvailability;
    // Whether the chosen clean-up model's file is not in place, so that the
    // rules clean up instead.
    std::function<bool()> cleanupModelIsMissing;
    // Whether the chosen Whisper model is built for this system; none
    // without a model folder.
    std::function<std::optional<bool>()> speechModelIsBuilt;
    Observable<std::optional<std::string>>* cleanupProblem = nullptr;
    std::function<void()> openHistory;
    // The ids of this desktop's installed applications (the Clean-up pane's per-app picker).
    std::function<std::vector<std::string>()> installedApplications;
    std::string versionText;
    std::function<void()> showLicences;
};

// The panes' builders over the dependencies.
SettingsWindow::Builders settingsPaneBuilders(const SettingsWindowDependencies& dependencies);

// Makes the settings the process shows: the sheet inside the main window's
// settings box, and the window of its own.
void installSettingsWindow(SettingsWindowDependencies dependencies);
// The installed sheet maker; empty before installSettingsWindow. It makes
// nothing (nullptr) once the application it was installed for is gone.
std::function<QWidget*(std::function<void()> close)>& settingsSheetMaker();
// The settings window, made once and raised; nullptr before installSettingsWindow
// and once the application it was installed for is gone.
SettingsWindow* showSettingsWindow();

} // namespace quillotte
