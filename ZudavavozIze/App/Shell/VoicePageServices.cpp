/*
 * Gathers what the Voice page needs into one set of values and closures. The page calls makeTaker
 * and makeStore when it wants them, and a taker in turn calls voiceTakeEngine to find its engine.
 * The closures that need the environment hold it weakly and lock it at each call, so the page
 * never keeps the application alive; a missing environment, engine, capture or voice comes back as
 * an empty value.
 */
#include "ZudavavozIze/App/Shell/VoicePageServices.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Teach/TeachStorage.h"
#include "DictationSpeech/SystemTranscriber/AppleTranscriberEngine.h"
#include "DictationSpeech/Teach/SynthesizerVoice.h"
#include "DictationSpeech/Teach/SystemVoiceSpeaker.h"
#include "DictationSpeech/Teach/TeachTakeService.h"
#include "DictationSpeech/Whisper/WhisperEngine.h"
#include "Platform/Audio/PulseAudioPcmPlayer.h"
#include "Platform/Log/Logger.h"
#include "Platform/SpeechSynthesis/EspeakSpeechSynthesizer.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

namespace {

// Built at first use and shared by the functions and closures of this file, which may log long
// after voicePageServices has returned.
const platform::Logger& voiceLog() {
    static const platform::Logger logger("Voice");
    return logger;
}

// The engine dictation uses now, read on the main thread at every take, so a
// switch of engine reaches the next take; prepared, with the capture format
// it wants.
} // namespace

// Hops to the main thread for the engine, then prepares it and asks for its format. Three cases
// end without an engine: the environment is gone, it has none, or preparation fails; only the last
// is logged.
Task<std::optional<TeachTakeEngine>> voiceTakeEngine(std::weak_ptr<AppEnvironment> weak, MainExecutor* main) {
    // By reference: `weak` lives in this frame while the main thread reads it,
    // and GCC 12 destroys a capturing temporary of a co_await expression twice.
    std::shared_ptr<SpeechEngine> engine = co_await on(*main, [&weak] {
        // The environment may have gone while the hop was waiting its turn; a null engine then
        // ends the take below. The lock is released with this lambda, so a long preparation holds
        // the engine but not the environment.
        const std::shared_ptr<AppEnvironment> environment = weak.lock();
        return environment ? environment->speech().speechEngine.get() : std::shared_ptr<SpeechEngine>();
    });
    if (!engine) co_return std::nullopt;
    // Each take is a session of its own: an engine that finished the last
    // one (a take, a dictation) hears nothing until it is prepared again.
    tl::expected<void, SpeechEngineError> prepared = co_await engine->prepare("en_US");
    if (!prepared) {
        voiceLog().error("the speech engine is not ready for a take: %{public}s", caseName(prepared.error()));
        co_return std::nullopt;
    }
    // Stays empty for an engine of neither kind below, and when the Apple engine names no format
    // or an unusable one. The take still gets its engine then, with no preference stated.
    std::optional<platform::AudioFormat> format;
    if (std::dynamic_pointer_cast<WhisperEngine>(engine)) {
        format = WhisperEngine::preferredFormat();
    } else if (auto apple = std::dynamic_pointer_cast<AppleTranscriberEngine>(engine)) {
        std::optional<platform::AudioFormat> preferred = co_await apple->preferredFormat();
        if (preferred && preferred->isUsable()) format = preferred;
    }
    co_return TeachTakeEngine{std::move(engine), format};
}

namespace {

// Builds the voice from the bottom up: the synthesizer plays through the player, so the player
// must exist first. Null when either cannot be made; the taker is then still built, only without a
// voice.
std::shared_ptr<TeachSpeaker> systemVoiceSpeaker(const AppServices& services) {
    std::shared_ptr<platform::PulseAudioPcmPlayer> player = platform::PulseAudioPcmPlayer::create("quillotte-voice");
    if (!player) {
        voiceLog().error("no sound server: sentences are not read aloud");
        return nullptr;
    }
    auto synthesizer = platform::EspeakSpeechSynthesizer::create(player);
    if (!synthesizer) {
        voiceLog().error("the system voice did not load: sentences are not read aloud");
        return nullptr;
    }
    return std::make_shared<SystemVoiceSpeaker>(std::make_shared<SynthesizerVoice>(std::move(synthesizer)),
                                                *services.continuousClock, *services.pool);
}

} // namespace

VoicePage::Services voicePageServices(AppEnvironment& environment) {
    const AppServices& services = environment.services();
    VoicePage::Services s;
    s.main = services.main;
    s.clock = services.continuousClock;
    s.wall = services.wallClock;
    // Copied into the closures in place of the reference, which they could outlive.
    const std::weak_ptr<AppEnvironment> weak = environment.weak_from_this();
    s.makeTaker = [weak]() -> std::shared_ptr<TeachTaking> {
        const std::shared_ptr<AppEnvironment> environment = weak.lock();
        // Checked at each call, since the capture engine may be absent when the services are put
        // together and present later, or the other way round.
        if (!environment || !environment->captureEngine()) return nullptr;
        const AppServices& services = environment->services();
        MainExecutor* main = services.main;
        // The engine is passed as a function, not as a value, so it is looked up for a take and
        // not fixed when the taker is made. That function carries the weak pointer on, so the
        // taker does not hold the environment either.
        return TeachTakeService::make({services.makeActorExecutor(), services.makeActorExecutor(),
                                       *services.continuousClock, *services.wallClock, environment->captureEngine(),
                                       [weak, main] { return voiceTakeEngine(weak, main); },
                                       systemVoiceSpeaker(services)});
    };
    // Copied by value, so a store can be made without reaching back to the environment.
    const std::filesystem::path data = services.dataFolder;
    s.makeStore = [data]() -> tl::expected<std::shared_ptr<TeachTakeStoring>, std::string> {
        std::optional<TeachStorage> storage =
            data.empty() ? std::nullopt
                         : TeachStorage::standard(data, [](const TeachStorage::MovedAside& aside) {
                               voiceLog().error("an unreadable takes file was set aside as %{public}s",
                                           aside.to.filename().string());
                           });
        // Reached both with no data folder configured and when the storage could not be set up.
        // The log gets the folder, and the caller gets a sentence meant for the user.
        if (!storage) {
            const std::string folder = data.empty() ? std::string("the data folder") : (data / "Voice").string();
            voiceLog().error("voice takes have no folder: %{public}s cannot be made", folder);
            return tl::unexpected("Your takes cannot be kept: the folder " + folder +
                                  " cannot be made. Check that the disk is writable, then open Voice again.");
        }
        return std::make_shared<TeachStorage>(std::move(*storage));
    };
    s.personalization = environment.store().personalizationStore();
    s.pasteboard = services.pasteboard;
    // A plain pointer, unlike the weak environment above: the settings must outlive every copy of
    // the four closures below. Each reads or writes the setting when called, so no value is cached
    // here.
    AppSettings* settings = &environment.settings();
    s.settings.hearsFirst = [settings] { return settings->hearsEachSentenceFirst.get(); };
    s.settings.setHearsFirst = [settings](bool on) { settings->hearsEachSentenceFirst.set(on); };
    s.settings.showsPreflight = [settings] { return settings->showsVoicePreflight.get(); };
    s.settings.setShowsPreflight = [settings](bool on) { settings->showsVoicePreflight.set(on); };
    s.note = [](const std::string& line) { voiceLog().info("%{public}s", line); };
    return s;
}

} // namespace quillotte
