#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Concurrency/ThreadExecutor.h"
#include "Platform/Audio/SoundServerStartGate.h"
#include "Platform/Log/Logger.h"
#include "Platform/Modules/ModelRuntimes.h"
#include "Platform/Permissions/PermissionGrants.h"
#include "Platform/Qt/QtMainExecutor.h"
#include "ZudavavozIze/App/AppServices.h"

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>

namespace quillotte {

namespace platform {
class PulseAudioCaptureConnection;
class WaylandConnection;
} // namespace platform

// The desktop's facilities as the application runs on them: X11 (XInput2
// key watching, XTest keys, the frontmost window), the accessibility bus,
// the Qt clipboard, PulseAudio (microphone, cues, output volumes), the
// pocketsphinx recogniser, the user defaults, logind and the XDG autostart
// folder, on the process's executors and clocks. A facility the desktop
// lacks (no display, no accessibility bus, no sound server, no system bus)
// gets a stand-in that says so, and the log says what is missing; the
// microphone is looked for again at every dictation, so a sound server
// started later is found without a restart. A sound server that takes the
// connection and does not answer is waited for once during the start: the
// later connections of the start take that answer, and the output volumes
// are then looked for at their first use.
//
// Make it on the main thread after the Qt application object, keep it for
// the process, and make nothing of it before.
class LinuxAppServices {
public:
    struct Choices {
        // Replaces the sound server's microphone (a recording).
        std::shared_ptr<platform::AudioInputEngine> microphone;
        // Leave wake from sleep unwatched (one-shot runs).
        bool watchesWake = true;
    };

    explicit LinuxAppServices(Choices choices);
    LinuxAppServices() : LinuxAppServices(Choices{}) {}
    ~LinuxAppServices();
    LinuxAppServices(const LinuxAppServices&) = delete;
    LinuxAppServices& operator=(const LinuxAppServices&) = delete;

    // The services over these backends; the application object's part
    // (terminate, activate, surface visibility) is the caller's to fill.
    AppServices services();

    platform::QtMainExecutor& main() { return main_; }
    ContinuousClock& continuousClock() { return continuousClock_; }
    UptimeClock& uptimeClock() { return uptimeClock_; }

    // The folder of the application's resource files: $QUILLOTTE_RESOURCES,
    // else share/quillotte beside the installed program, else the source
    // tree's App/Resources (a program run from the build tree).
    static std::filesystem::path resourcesFolder();

private:
    std::shared_ptr<platform::KeyPoster> makeWaylandKeys();
    std::shared_ptr<platform::Pasteboard> makeWaylandPasteboard();
    SerialExecutor& makeActorExecutor();
    SerialExecutor& makeThreadExecutor(std::string name);
    std::shared_ptr<platform::LanguageModel> languageModel(const std::filesystem::path& file);
    std::unique_ptr<platform::AudioInputEngine> connectMicrophone(std::string& failure);
    platform::MicrophoneAuthorization askMicrophoneGrant();

    platform::Logger log_{"app"};
    SharedPool pool_;
    DefaultPoolScope poolScope_{pool_};
    BlockingPool blocking_{"quillotte-blocking"};
    platform::QtMainExecutor main_;
    SystemContinuousClock continuousClock_;
    SystemUptimeClock uptimeClock_;
    SystemWallClock wallClock_;
    std::mutex actorsMutex_;
    std::deque<std::unique_ptr<Strand>> actors_;
    std::deque<std::unique_ptr<ThreadExecutor>> storeThreads_;
    // whisper.cpp, llama.cpp and the model hub, from their module.
    std::shared_ptr<platform::ModelRuntimes> runtimes_ = platform::ModelRuntimes::fromModule();
    std::shared_ptr<platform::LanguageModel> languageModel_;
    std::filesystem::path languageModelFile_;
    std::shared_ptr<platform::PulseAudioCaptureConnection> audioConnection_;
    std::atomic<bool> microphoneRefused_{false};
    // What the start's connections found: one that met a silent server
    // spares the others the wait.
    platform::SoundServerStartGate soundServerAtStart_;
    // The Wayland session's compositor: its virtual keyboard and clipboard.
    std::shared_ptr<platform::WaylandConnection> wayland_;
    AppServices services_;
};

} // namespace quillotte
