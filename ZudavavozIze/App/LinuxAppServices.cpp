/*
 * Builds the platform backends for one Linux desktop session and gathers them in a single
 * AppServices value. Where a backend cannot be made, the constructor puts in an absent or silent
 * substitute, or leaves the field empty, and logs what the user loses. The sound steps share a
 * record of whether the server was silent, and the Wayland steps share one connection, so the
 * order of construction matters. The services hold pointers to members of this object and
 * callbacks that capture it, so it must outlive the copies handed out by services().
 */
#include "ZudavavozIze/App/LinuxAppServices.h"

#include "Platform/Accessibility/AtspiAccessibility.h"
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/Accessibility/GSettingsDisplayAccessibility.h"
#include "Platform/Audio/LazyAudioInputEngine.h"
#include "Platform/Audio/PulseAudioCapture.h"
#include "Platform/Audio/PulseAudioCaptureConnection.h"
#include "Platform/Audio/PulseAudioCueSoundOutput.h"
#include "Platform/Audio/PulseAudioDeviceCatalog.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/Desktop/GSettingsMotionPreference.h"
#include "Platform/Input/LinuxKeyboardAccess.h"
#include "Platform/Input/VirtualKeyboardKeyPoster.h"
#include "Platform/Input/XTestKeyPoster.h"
#include "Platform/Modules/DeferredLanguageModel.h"
#include "Platform/Modules/DeferredWhisperFacility.h"
#include "Platform/Pasteboard/DataControlPasteboard.h"
#include "Platform/Pasteboard/QtPasteboard.h"
#include "Platform/Paths/Paths.h"
#include "Platform/Permissions/SessionPermissionGrants.h"
#include "Platform/Session/DesktopSession.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"
#include "Platform/Spelling/HunspellKnownWords.h"
#include "Platform/Spelling/MythesThesaurus.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/Whisper/WhisperCppFacility.h"
#include "Platform/Workspace/AtspiWorkspace.h"
#include "Platform/Workspace/LogindWakeNotifier.h"
#include "Platform/Workspace/PosixSpawnProcessLauncher.h"
#include "Platform/Workspace/X11Workspace.h"
#include "Platform/Workspace/XdgAutostartLoginItem.h"
#include "ZudavavozIze/App/Absent/AbsentKeyPoster.h"
#include "ZudavavozIze/App/Absent/AbsentTextFieldAccess.h"
#include "ZudavavozIze/App/Absent/SilentCueSoundOutput.h"
#include "ZudavavozIze/App/CanonicalWorkspace.h"
#include "ZudavavozIze/App/InstalledWhisperModels.h"
#include "ZudavavozIze/App/QtAppPanels.h"

#include <cstdlib>
#include <system_error>

namespace quillotte {

namespace fs = std::filesystem;

namespace {
// PulseAudio's "access denied".
constexpr long pulseAccessDenied = 1;
// Said by each connection of the start that did not ask the server.
constexpr const char* silentAtStart = "(the sound server did not answer at start)";

// Edit by voice's microphone: a connection of its own, made at its first use
// on the listener's capture actor.
std::shared_ptr<platform::AudioInputEngine> makeEditByVoiceMicrophone() {
    using Made = tl::expected<std::unique_ptr<platform::AudioInputEngine>, platform::AudioInputFailure>;
    return std::make_shared<platform::LazyAudioInputEngine>([]() -> Made {
        auto connection = platform::PulseAudioCaptureConnection::create("Quillotte edit by voice");
        // The server's own code is kept here, so a refusal can still be told from other failures;
        // a capture that fails after connecting reports 0.
        if (!connection) return tl::unexpected(platform::AudioInputFailure{connection.error().code,
                                                                           connection.error().description});
        auto capture = platform::PulseAudioCapture::create(*connection);
        if (!capture) return tl::unexpected(platform::AudioInputFailure{0, capture.error().description});
        return Made(std::move(*capture));
    });
}
} // namespace

// Tries the environment variable, then the installed folder, then the folder fixed at build time
// if there is one, and otherwise returns an empty path.
fs::path LinuxAppServices::resourcesFolder() {
    // An empty variable counts as unset. A given folder is taken as it is, without a look at
    // whether it exists.
    if (const char* given = std::getenv("QUILLOTTE_RESOURCES"); given && *given) return given;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Goes from the program's own place to its sibling share folder: /usr/bin/app gives
        // /usr/share/quillotte. It is accepted only if it contains Sounds, so a program run from a
        // build folder falls through to the next choice.
        const fs::path installed = program.parent_path().parent_path() / "share" / "quillotte";
        if (fs::is_directory(installed / "Sounds", error)) return installed;
    }
#ifdef QUILLOTTE_SOURCE_RESOURCES
    return QUILLOTTE_SOURCE_RESOURCES;
#else
    return {};
#endif
}

LinuxAppServices::LinuxAppServices(Choices choices) {
    AppServices& s = services_;
    s.main = &main_;
    s.pool = &pool_;
    s.blocking = &blocking_;
    s.continuousClock = &continuousClock_;
    s.uptimeClock = &uptimeClock_;
    s.wallClock = &wallClock_;
    s.makeActorExecutor = [this]() -> SerialExecutor& { return makeActorExecutor(); };
    s.makeThreadExecutor = [this](std::string name) -> SerialExecutor& { return makeThreadExecutor(std::move(name)); };
    s.dataFolder = platform::Paths::current().data();

    // Read once: every backend below belongs to the same session. On
    // Wayland no X11 backend is made even where XWayland sets DISPLAY: its
    // X server sees neither the keys nor the windows of Wayland clients.
    const platform::DesktopSessionType session = platform::DesktopSession::current();
    const bool wayland = session == platform::DesktopSessionType::wayland;
    log_.notice("desktop session: %{public}s", std::string(caseName(session)));
    s.session = session;
    s.keyboard = std::make_shared<platform::LinuxKeyboardAccess>(session);
    if (wayland) {
        // Must come before the pasteboard and the panels: this call opens wayland_, which both of
        // them use.
        s.keys = makeWaylandKeys();
    } else if (auto keys = platform::XTestKeyPoster::create()) {
        s.keys = std::move(keys);
    } else {
        log_.error("no X display with XTest: nothing can be typed into other applications");
        s.keys = std::make_shared<AbsentKeyPoster>();
    }
    // Made the same way in both kinds of session, since it goes through the accessibility bus and
    // not through the display server.
    if (auto fields = platform::AtspiTextFieldAccess::create()) {
        s.textFields = std::move(fields);
    } else {
        log_.error("no accessibility bus: fields are neither read nor written through accessibility");
        s.textFields = std::make_shared<AbsentTextFieldAccess>();
    }
    s.accessibility = std::make_shared<platform::AtspiAccessibility>();
    if (wayland) {
        if (auto workspace = platform::AtspiWorkspace::create()) {
            s.workspace = std::move(workspace);
            log_.notice("on Wayland the application in front is read from the accessibility bus: applications that "
                        "do not take part in it are not known");
        } else {
            log_.error("no accessibility bus: on Wayland the application in front is not known: per-application "
                       "choices use the default");
        }
    } else if (auto workspace = platform::X11Workspace::create()) {
        s.workspace = std::move(workspace);
    } else {
        log_.error("no X display: the application in front is not known");
    }
    // Guarded because the workspace stays empty when neither backend could be made; the wrapper is
    // put only around a real one.
    if (s.workspace) s.workspace = std::make_shared<CanonicalWorkspace>(std::move(s.workspace));
    if (wayland) {
        s.pasteboard = makeWaylandPasteboard();
        // True only with both a connection and the compositor's clipboard control. Without the
        // latter the pasteboard made above serves our own windows alone, so a paste into another
        // application would not find the text.
        s.pastesIntoOtherApplications = wayland_ && wayland_->dataControlManager();
    } else
        s.pasteboard = std::make_shared<platform::QtPasteboard>();
    s.recognition = platform::PocketsphinxRecognitionSystem::make({}, platform::Paths::current().cache() /
                                                                          "pocketsphinx-cepstral-mean");
    // The recogniser is kept even when it cannot run; the reason is only logged here.
    if (auto reason = s.recognition->unavailabilityReason())
        log_.error("the speech recogniser cannot run: %{public}s", *reason);

    // A microphone given by the caller replaces the sound server for capture altogether: no
    // connection or device catalog is made, and the edit-by-voice microphone and the grant
    // question below are left unset.
    if (choices.microphone) {
        s.audioInput = std::move(choices.microphone);
    } else {
        std::string failure;
        if (auto made = platform::PulseAudioCaptureConnection::create("Quillotte")) {
            // The catalog shares this connection, and connectMicrophone() reuses it for the first
            // dictation if it is still up.
            audioConnection_ = *made;
            s.audioDevices = std::make_shared<platform::PulseAudioDeviceCatalog>(audioConnection_);
        } else {
            log_.error("no sound server: %{public}s; the microphone is looked for again at the next dictation",
                       made.error().description);
            microphoneRefused_ = made.error().code == pulseAccessDenied;
            // Notes whether the failure was silence rather than an answer such as a refusal. The
            // later sound steps of the start look at this record before they ask the server again.
            soundServerAtStart_.note(platform::PulseAudioCaptureConnection::isSilence(made.error()));
        }
        // Runs only when capture first needs the input, long after this constructor, so it
        // captures this and not the local failure text.
        s.audioInput = std::make_shared<platform::LazyAudioInputEngine>([this]() {
            std::string reason;
            auto input = connectMicrophone(reason);
            if (!input) {
                // connectMicrophone() has just updated the flag. A refused connection therefore
                // gives code 1, while a server that accepts the connection but yields no capture
                // gives 0, because the flag is cleared before the capture is made.
                return tl::expected<std::unique_ptr<platform::AudioInputEngine>, platform::AudioInputFailure>(
                    tl::unexpected(platform::AudioInputFailure{microphoneRefused_ ? pulseAccessDenied : 0, reason}));
            }
            return tl::expected<std::unique_ptr<platform::AudioInputEngine>, platform::AudioInputFailure>(
                std::move(input));
        });
    }
    // Reports the outcome of the latest connection attempt without asking the server. The flag is
    // atomic because the capture actor writes it while others may read it.
    s.microphoneAccessDenied = [this] { return microphoneRefused_.load(); };
    if (!choices.microphone) s.makeEditByVoiceMicrophone = makeEditByVoiceMicrophone;
    if (!choices.microphone) s.microphoneAuthorization = [this] { return askMicrophoneGrant(); };

    platform::PulseConnectOutcome cuesOutcome;
    // A server already found silent is not asked again, so the start does not wait for it twice.
    if (soundServerAtStart_.serverFoundSilent()) {
        log_.error("no sound server: the sound cues stay silent %{public}s", silentAtStart);
        s.cueOutput = std::make_shared<SilentCueSoundOutput>();
    } else if (auto cues = platform::PulseAudioCueSoundOutput::create(&cuesOutcome)) {
        s.cueOutput = std::move(cues);
    } else {
        log_.error("no sound server: the sound cues stay silent");
        // Matters when the microphone step left no note of silence, for instance because the
        // caller supplied the microphone: the volumes and the first grant question then learn of
        // it from here.
        soundServerAtStart_.note(cuesOutcome.isSilence());
        s.cueOutput = std::make_shared<SilentCueSoundOutput>();
    }
    s.soundsFolder = resourcesFolder() / "Sounds";
    if (soundServerAtStart_.serverFoundSilent())
        log_.notice("the output volumes are looked for at their first use %{public}s", silentAtStart);
    // Receives the record's address, not a copy, so it can see later changes such as the end of
    // the start.
    s.outputVolume = makeSystemAudioOutputVolume(&soundServerAtStart_);
    // Only the first microphone grant still belongs to the start.
    if (!s.microphoneAuthorization) soundServerAtStart_.endStart();
    // Set before the Whisper models, which take their own shared pointer to it.
    s.defaults = platform::JsonFileUserDefaults::standard();
    // The model runtimes are loaded when a Whisper engine, the model hub or
    // a language model first needs them, never at start.
    s.whisperModels = std::make_shared<InstalledWhisperModels>(s.defaults, s.dataFolder, blocking_,
                                                               InstalledWhisperModels::hubOf(runtimes_));
    s.whisperFacility =
        std::make_shared<platform::DeferredWhisperFacility>(runtimes_, platform::WhisperCppFacility::Options{});
    s.languageModel = [this](const fs::path& file) { return languageModel(file); };
    // Unlike languageModel above, which hands out a shared model, each call here makes a new one,
    // even for the same file. The file may also be left out.
    s.makeLanguageModel = [this](std::optional<fs::path> file) {
        return std::make_shared<platform::DeferredLanguageModel>(
            runtimes_, platform::LlamaLanguageModel::Options{std::move(file), 4096, 0, &blocking_, {}});
    };
    s.launcher = std::make_shared<platform::PosixSpawnProcessLauncher>();
    s.loginItem = std::make_shared<platform::XdgAutostartLoginItem>();
    s.motion = platform::GSettingsMotionPreference::create();
    s.display = platform::GSettingsDisplayAccessibility::create();
    // The spell checker, the thesaurus and the wake notifier have no substitute: the field stays
    // empty when one is missing, so its users must check.
    if (auto hunspell = platform::HunspellKnownWords::create()) {
        s.knownWords = std::move(*hunspell);
    } else {
        log_.notice("no English spell checker: the dictionary's near matches may replace real words");
    }
    s.thesaurus = platform::MythesThesaurus::shared();
    if (!s.thesaurus)
        log_.notice("no English thesaurus: edit by voice checks only names, days and amounts of a rewording");
    if (choices.watchesWake) {
        if (auto wake = platform::LogindWakeNotifier::create()) {
            s.wake = std::move(*wake);
        } else {
            log_.notice("wake from sleep is not watched: %{public}s", wake.error());
        }
    }
    s.panels = qtAppPanels(wayland_);
    // An X11 session with panels matches none of these branches and logs nothing.
    if (s.panels && wayland && wayland_ && wayland_->layerShell())
        log_.notice("the pill is a layer-shell surface of the compositor; the underline is not drawn");
    else if (s.panels && wayland)
        log_.notice("the compositor offers no layer shell (zwlr_layer_shell_v1): the pill is an always-on-top tool "
                    "window that the compositor places; the underline is not drawn");
    else if (!s.panels) log_.notice("no X display: the pill and the underline are not drawn");
    // The variable's presence decides, whatever its value: an empty one counts too, unlike
    // QUILLOTTE_RESOURCES.
    s.runsUnderTestHost = std::getenv("XCTestConfigurationFilePath") != nullptr;
}

LinuxAppServices::~LinuxAppServices() = default;

std::shared_ptr<platform::Pasteboard> LinuxAppServices::makeWaylandPasteboard() {
    if (auto pasteboard = platform::DataControlPasteboard::create(wayland_)) return pasteboard;
    // An ordinary client's clipboard: the compositor takes it only from the
    // window with the keyboard focus, so it serves our own windows, and
    // neither a paste nor a copy for another application that has the focus.
    log_.error("the compositor offers no clipboard control (zwlr_data_control_manager_v1): nothing is pasted "
               "into other applications, nor copied while one of them has the focus");
    return std::make_shared<platform::QtPasteboard>();
}

// Returns a poster in every case. Both failures give the absent one and differ only in the log,
// which tells a compositor that does not answer from one that lacks the virtual keyboard.
std::shared_ptr<platform::KeyPoster> LinuxAppServices::makeWaylandKeys() {
    // Opened at most once successfully; a failed attempt leaves it empty, which the code after the
    // constructor's call checks before using the layer shell or the clipboard control.
    if (!wayland_) wayland_ = platform::WaylandConnection::open();
    if (!wayland_) {
        log_.error("no Wayland compositor answers: nothing can be typed into other applications");
        return std::make_shared<AbsentKeyPoster>();
    }
    if (auto keys = platform::VirtualKeyboardKeyPoster::create(wayland_)) return keys;
    log_.error("the compositor offers no virtual keyboard (zwp_virtual_keyboard_v1): nothing can be typed or "
               "pasted into other applications; the text is written through accessibility where the field "
               "allows it, else copied");
    return std::make_shared<AbsentKeyPoster>();
}

AppServices LinuxAppServices::services() { return services_; }

// The executors are kept until this object goes, so a returned reference stays valid. Each lies in
// its own allocation, and growth of the list moves only the pointers. The lock lets several
// threads ask at once.
SerialExecutor& LinuxAppServices::makeActorExecutor() {
    std::lock_guard lock(actorsMutex_);
    actors_.push_back(std::make_unique<Strand>(pool_));
    return *actors_.back();
}

std::shared_ptr<platform::LanguageModel> LinuxAppServices::languageModel(const fs::path& file) {
    // One model per file: a rebuilt clean-up engine keeps the loaded weights.
    std::lock_guard lock(actorsMutex_);
    // Only the latest file is remembered. Asking for A, A, B and A makes three models: the second
    // call reuses the first, B replaces it, and the last A is made anew. A replaced model lives on
    // while someone still holds it.
    if (!languageModel_ || languageModelFile_ != file) {
        languageModel_ = std::make_shared<platform::DeferredLanguageModel>(
            runtimes_, platform::LlamaLanguageModel::Options{file, 4096, 0, &blocking_, {}});
        languageModelFile_ = file;
    }
    return languageModel_;
}

// Each call adds a new executor, even for a name used before, and keeps it as makeActorExecutor()
// does, under the same lock.
SerialExecutor& LinuxAppServices::makeThreadExecutor(std::string name) {
    std::lock_guard lock(actorsMutex_);
    storeThreads_.push_back(std::make_unique<ThreadExecutor>(std::move(name)));
    return *storeThreads_.back();
}

platform::MicrophoneAuthorization LinuxAppServices::askMicrophoneGrant() {
    // The first ask is the start's last connection; every later one (a
    // refresh, the user's request) asks the server itself.
    const bool silent = soundServerAtStart_.serverFoundSilent();
    // The silence is read before this call, since afterwards the record no longer stands in for a
    // question to the server.
    soundServerAtStart_.endStart();
    if (silent) {
        log_.notice("microphone grant: not determined yet %{public}s", silentAtStart);
        return platform::MicrophoneAuthorization::notDetermined;
    }
    return platform::SessionPermissionGrants::askPulseAudio();
}

// Gives a new capture over the shared connection, or null with the reason in failure; on success
// failure is left untouched.
std::unique_ptr<platform::AudioInputEngine> LinuxAppServices::connectMicrophone(std::string& failure) {
    // Called on the capture engine's actor only.
    if (!audioConnection_ || !audioConnection_->isConnected()) {
        auto made = platform::PulseAudioCaptureConnection::create("Quillotte");
        if (!made) {
            failure = made.error().description;
            // Set from the newest error, so a refusal followed by a plain connection failure no
            // longer counts as a refusal.
            microphoneRefused_ = made.error().code == pulseAccessDenied;
            return nullptr;
        }
        audioConnection_ = *made;
        log_.notice("the sound server answers again");
    }
    // Reached only with a live connection, so a grant given after an earlier refusal takes effect
    // at the next dictation without a restart.
    microphoneRefused_ = false;
    auto capture = platform::PulseAudioCapture::create(audioConnection_);
    // The connection is kept when only the capture fails, and the next attempt starts from it if
    // it is still up.
    if (!capture) {
        failure = capture.error().description;
        return nullptr;
    }
    return std::move(*capture);
}

} // namespace quillotte
