#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"
#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"
#include "DictationSpeech/Whisper/WhisperEngine.h"
#include "Platform/LanguageModel/LanguageModelLocation.h"
#include "ZudavavozIze/App/AbsentWhisperEngine.h"
#include "ZudavavozIze/Insertion/AccessibilityInserter.h"
#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/Insertion/TypedUnicodeInserter.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

namespace {

// Every spoken command is on for the engines built here.
constexpr SpokenCommandOptions commandOptions() {
    return SpokenCommandOptions::standard().withStandaloneCommands(true);
}

const platform::Logger& environmentLog() {
    static const platform::Logger log("Environment");
    return log;
}

} // namespace

std::shared_ptr<SpeechEngine> AppEnvironment::makeSpeechEngine(const AppSettings& settings,
                                                               const EngineServices& services) {
    const bool whisperModelFound = services.whisperModels && services.whisperModels->modelFolder().has_value();
    const std::string identifier = settings.effectiveSpeechEngineIdentifier(whisperModelFound);
    if (settings.store().value(SettingKeys::speechEngine) == coreAIEngineIdentifier) {
        environmentLog().info("the stored speech engine \"coreai\" is phone only; this computer dictates on %{public}s",
                              identifier);
    }
    if (identifier == whisperEngineIdentifier) {
        if (!services.whisperFacility) return std::make_shared<AbsentWhisperEngine>();
        // Without a model folder the engine still stands; it says the model
        // is not downloaded until one is in place.
        std::optional<std::filesystem::path> folder =
            services.whisperModels ? services.whisperModels->modelFolder() : std::nullopt;
        return WhisperEngine::make(WhisperEngine::Environment{services.makeActorExecutor(),
                                                              services.makeActorExecutor(),
                                                              services.makeActorExecutor(),
                                                              *services.blocking,
                                                              *services.clock,
                                                              services.whisperFacility,
                                                              services.defaults,
                                                              {}},
                                   std::move(folder));
    }
    const AppleTranscriberEngine::Environment environment{services.makeActorExecutor(), *services.blocking,
                                                          services.recognition};
    if (identifier == appleSpeechTranscriberIdentifier) return SpeechTranscriberEngine::make(environment);
    return DictationTranscriberEngine::make(environment);
}

std::shared_ptr<CleanupEngine> AppEnvironment::makeCleanupEngine(const std::vector<std::string>& speakerProfileLines,
                                                                 const AppSettings& settings,
                                                                 const CleanupServices& services) {
    const std::string identifier = settings.cleanupEngineIdentifier.get();
    if (identifier == legacyOllamaCleanupIdentifier) {
        environmentLog().notice("stored engine 'ollama' no longer exists; using apple.on-device");
        return makeAppleCleanupEngine(settings, speakerProfileLines, services);
    }
    if (identifier == ruleBasedCleanupIdentifier) return std::make_shared<RuleBasedCleanupEngine>(commandOptions());
    return makeAppleCleanupEngine(settings, speakerProfileLines, services);
}

std::shared_ptr<CleanupEngine>
AppEnvironment::makeAppleCleanupEngine(const AppSettings& settings, const std::vector<std::string>& speakerProfileLines,
                                       const CleanupServices& services) {
    // Private cloud is never offered on this desktop (the build carries no
    // entitlement for it), so every model choice is the on-device model: a
    // GGUF file in the language-model folder, named by a setting.
    const std::string name = settings.store().value(platform::LanguageModelLocation::fileSetting);
    std::optional<std::filesystem::path> file;
    if (!services.dataFolder.empty()) file = platform::LanguageModelLocation::file(services.dataFolder, name);
    std::string missing;
    std::error_code error;
    if (!services.languageModel)
        missing = "this build runs no language model";
    else if (!file)
        missing = "the setting " + std::string(platform::LanguageModelLocation::fileSetting.name) +
                  " names no file (\"" + name + "\")";
    else if (!std::filesystem::is_regular_file(*file, error))
        missing = "there is no model at " + file->string();
    if (!missing.empty()) {
        // The rules do all a model-less clean-up can, with every spoken
        // command on, as the model's own fallback would.
        environmentLog().notice("the on-device clean-up model is not in place: %{public}s; cleaning up by the rules",
                                missing);
        return std::make_shared<RuleBasedCleanupEngine>(commandOptions());
    }
    AppleOnDeviceCleanupEngine::Configuration configuration;
    configuration.model = services.languageModel(*file);
    configuration.executor = &services.makeActorExecutor();
    configuration.clock = services.clock;
    configuration.timeout = milliseconds(2500);
    configuration.speakerProfile = CleanupSpeakerProfile{speakerProfileLines};
    configuration.commandOptions = commandOptions();
    configuration.scalesTimeoutWithLength = true;
    configuration.recoversFromEcho = true;
    return AppleOnDeviceCleanupEngine::make(std::move(configuration));
}

std::vector<std::shared_ptr<TextInserter>> AppEnvironment::makeInserters(const AppSettings& settings,
                                                                         const AppServices& s) {
    const AccessibilityGate gate(*s.textFields, *s.keyboard);
    platform::Workspace& workspace = *s.workspace;
    return {
        std::make_shared<AccessibilityInserter>(gate, *s.pool),
        std::make_shared<PasteboardInserter>(
            PasteboardInserter::Services{*s.pasteboard, *s.keys, workspace, gate, *s.main, *s.pool, *s.continuousClock},
            PasteboardInserter::restoreDelayFromSetting(settings.pasteRestoreDelayMilliseconds.get()),
            milliseconds(500)),
        std::make_shared<TypedUnicodeInserter>(*s.keys, gate, *s.pool, *s.blocking, *s.continuousClock,
                                               milliseconds(4)),
        std::make_shared<CopyOnlyInserter>(*s.pasteboard, *s.main),
    };
}

AudioCaptureEngine::Options AppEnvironment::captureOptions(const AppSettings& settings) {
    AudioCaptureEngine::Options options;
    options.alwaysReady = settings.alwaysReady.get();
    options.preRoll = milliseconds(450);
    options.ringCapacity = seconds(1);
    options.voiceProcessing = settings.focusOnMyVoice.get();
    options.inputDeviceUID = preferredInputDeviceUID(settings);
    options.buildsVoiceProcessingUnitDuringDictation = false;
    options.ringWarmWindow = Duration{};
    return options;
}

std::optional<std::string> AppEnvironment::preferredInputDeviceUID(const AppSettings& settings) {
    const std::string& uid = settings.inputDeviceUID.get();
    if (uid.empty()) return std::nullopt;
    return uid;
}

std::string AppEnvironment::triggerHintText(const std::string& triggerName,
                                            const HotkeyMonitorAvailability& availability) {
    if (availability.is<HotkeyMonitorAvailability::NeedsRestartToTypeIntoOtherApps>())
        return "Restart Quillotte to finish setting up";
    if (availability.is<HotkeyMonitorAvailability::MissingInputMonitoringPermission>())
        return "Turn on Input Monitoring first";
    // A trigger that could not be started says why, rather than promising a
    // key that nothing listens to.
    if (const auto* unavailable = availability.getIf<HotkeyMonitorAvailability::Unavailable>();
        unavailable && !unavailable->reason.empty())
        return "The trigger is not running: " + unavailable->reason;
    return "Hold " + triggerName + " to dictate";
}

std::string AppEnvironment::triggerHint() const {
    return triggerHintText(TriggerKeyName::of(settings_.triggerDescriptor()),
                           hotkeyProblem.get().value_or(HotkeyMonitorAvailability::available()));
}

} // namespace quillotte
