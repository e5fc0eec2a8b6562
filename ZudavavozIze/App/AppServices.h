#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "DictationCore/Personalization/KnownWordTest.h"
#include "Platform/Accessibility/AccessibilityElement.h"
#include "Platform/Accessibility/DisplayAccessibility.h"
#include "Platform/Accessibility/TextFieldAccess.h"
#include "Platform/Audio/AudioDeviceCatalog.h"
#include "Platform/Audio/AudioInputEngine.h"
#include "Platform/Audio/CueSoundOutput.h"
#include "Platform/Defaults/UserDefaults.h"
#include "Platform/Desktop/MotionPreference.h"
#include "Platform/Input/KeyPoster.h"
#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Language/NameTagger.h"
#include "Platform/LanguageModel/LanguageModel.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Permissions/PermissionGrants.h"
#include "Platform/Session/DesktopSession.h"
#include "Platform/Speech/SpeechRecognitionSystem.h"
#include "Platform/Spelling/Thesaurus.h"
#include "Platform/Whisper/WhisperFacility.h"
#include "Platform/Workspace/LoginItem.h"
#include "Platform/Workspace/ProcessLauncher.h"
#include "Platform/Workspace/WakeNotifier.h"
#include "Platform/Workspace/Workspace.h"
#include "ZudavavozIze/App/WhisperModelProviding.h"
#include "ZudavavozIze/Audio/AudioOutputVolumeControlling.h"
#include "ZudavavozIze/Pill/PillPanel.h"
#include "ZudavavozIze/Underline/UnderlinePanelController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class EditByVoiceCardWindow;
class EditByVoicePanelView;
class PillPanelController;

// The windows the pill, the underline and the edit-by-voice card are drawn
// in, on a desktop that shows windows.
struct AppPanels {
    std::function<std::unique_ptr<PillPanel>(PillPanelController&)> makePillPanel;
    std::shared_ptr<PillScreens> pillScreens;
    std::shared_ptr<PillAnnouncer> pillAnnouncer;
    std::function<std::unique_ptr<UnderlineWindow>()> makeUnderlineWindow;
    // The screens' frames, origin at the bottom left of the primary screen.
    std::function<std::vector<UnderlineRect>()> screenFrames;
    // The primary screen's top edge in those coordinates.
    std::function<double()> primaryMaxY;
    // None: the card's own tool window.
    std::function<std::unique_ptr<EditByVoiceCardWindow>(std::unique_ptr<EditByVoicePanelView>)>
        makeEditByVoiceCardWindow;
};

// What the composition root is built on: the process's executors and clocks
// and the desktop's facilities. main() fills it with the Linux backends (or,
// where a facility is missing, with a stand-in that says so); the tests fill
// it with fakes. Everything referred to here outlives the environment.
struct AppServices {
    MainExecutor* main = nullptr;
    // The shared concurrent pool (work that never blocks).
    Executor* pool = nullptr;
    // Third-party calls that block: model loads, decoding, typing.
    BlockingPool* blocking = nullptr;
    ContinuousClock* continuousClock = nullptr;
    UptimeClock* uptimeClock = nullptr;
    WallClock* wallClock = nullptr;
    // A new serial executor for one actor (the capture engine, a speech
    // engine, the trigger monitor), owned by whoever filled the services.
    std::function<SerialExecutor&()> makeActorExecutor;
    // A new serial executor with a thread of its own, for an object whose
    // calls block (a store's database, the ducker's sound-server round
    // trips); none: makeActorExecutor serves.
    std::function<SerialExecutor&(std::string name)> makeThreadExecutor;
    SerialExecutor& threadExecutor(std::string name) const {
        return makeThreadExecutor ? makeThreadExecutor(std::move(name)) : makeActorExecutor();
    }
    // The user's data folder (the store, the models); empty: the store is
    // kept in memory for the run.
    std::filesystem::path dataFolder;

    std::shared_ptr<platform::KeyboardAccess> keyboard;
    std::shared_ptr<platform::KeyPoster> keys;
    std::shared_ptr<platform::TextFieldAccess> textFields;
    std::shared_ptr<platform::Accessibility> accessibility;
    std::shared_ptr<platform::Workspace> workspace;
    std::shared_ptr<platform::Pasteboard> pasteboard;
    // The desktop session the backends were chosen for, and whether a paste
    // into another application can be prepared in it (the X11 clipboard, or
    // the compositor's clipboard control on Wayland).
    platform::DesktopSessionType session = platform::DesktopSessionType::x11;
    bool pastesIntoOtherApplications = true;
    std::shared_ptr<platform::SpeechRecognitionSystem> recognition;
    std::shared_ptr<platform::AudioInputEngine> audioInput;
    // None: no device list (the default input is used).
    std::shared_ptr<platform::AudioDeviceCatalog> audioDevices;
    std::function<bool()> microphoneAccessDenied;
    // A microphone of its own for edit by voice, on its own sound-server
    // connection. None: edit by voice is not built.
    std::function<std::shared_ptr<platform::AudioInputEngine>()> makeEditByVoiceMicrophone;
    // Asks the sound server whether the microphone can be recorded; none:
    // granted unless microphoneAccessDenied says otherwise.
    std::function<platform::MicrophoneAuthorization()> microphoneAuthorization;
    std::shared_ptr<platform::CueSoundOutput> cueOutput;
    std::filesystem::path soundsFolder;
    std::shared_ptr<AudioOutputVolumeControlling> outputVolume;
    // The standard user defaults, for the keys outside the settings prefix.
    std::shared_ptr<platform::UserDefaults> defaults;
    std::shared_ptr<WhisperModelProviding> whisperModels;
    // The on-device clean-up model over a GGUF file (one object per file);
    // none: the model choices clean up by the rules.
    std::function<std::shared_ptr<platform::LanguageModel>(const std::filesystem::path& file)> languageModel;
    // A language model of its own over a GGUF file, for edit by voice; no
    // file: no model is configured (modelNotReady).
    std::function<std::shared_ptr<platform::LanguageModel>(std::optional<std::filesystem::path> file)>
        makeLanguageModel;
    // What runs Whisper models; none: the Whisper choice has no engine.
    std::shared_ptr<platform::WhisperFacility> whisperFacility;
    std::shared_ptr<platform::ProcessLauncher> launcher;
    std::shared_ptr<platform::LoginItem> loginItem;
    // None: wake from sleep is not noticed (no system bus).
    std::shared_ptr<platform::WakeNotifier> wake;
    // None: the rule tagger.
    std::shared_ptr<platform::NameTagger> nameTagger;
    // The desktop's wish for less motion; none: motion stays on.
    std::shared_ptr<platform::MotionPreference> motion;
    // The desktop's contrast and bold-text settings; none: both off.
    std::shared_ptr<platform::DisplayAccessibility> display;
    // The spell checker's known words, which keep the personal dictionary's
    // near matches off real words; none: no word counts as known.
    std::shared_ptr<const KnownWordTest> knownWords;
    // The English thesaurus, which tells edit by voice a reworded thing from
    // another thing in its place; none: only names, days and amounts count.
    std::shared_ptr<const platform::Thesaurus> thesaurus;

    // The application object's part: quitting, and whether a window or the
    // panel of the application is on screen. Empty in tests.
    std::function<void()> terminate;
    std::function<bool()> isAppSurfaceVisible;
    std::function<void()> activate;
    // Ends once what the first dictation needs beside the speech engine
    // (the clean-up's word model, read beside the start) has loaded: the
    // engine's warm-up, and with it "Ready", waits for it. Empty: nothing.
    std::function<Task<void>()> loadedAhead;
    // A test or screenshot run of the process: no launch work, no restart.
    bool runsUnderTestHost = false;
    // None: nothing is drawn (no display, or a run that prints its text);
    // the pill then only writes what it would show to the log.
    std::optional<AppPanels> panels;
    // Replaces the inserters (the --print road prints instead of typing).
    std::optional<std::vector<std::shared_ptr<TextInserter>>> inserters;
};

} // namespace quillotte
