#include "ZudavavozIze/App/EngineRegistry.h"

#include "DictationCleanup/Delivery/DictationCleanupContext.h"
#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"
#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"
#include "DictationSpeech/Whisper/WhisperEngine.h"
#include "Platform/LanguageModel/LanguageModelLocation.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/App/AbsentWhisperEngine.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <array>

namespace quillotte {

namespace {

// Every spoken command is on for the engines built here.
constexpr SpokenCommandOptions commandOptions() { return DictationCleanupContext::commandOptions(); }

const platform::Logger& environmentLog() {
    static const platform::Logger log("Environment");
    return log;
}

AppleTranscriberEngine::Environment transcriberEnvironment(const SpeechEngineServices& services) {
    return AppleTranscriberEngine::Environment{services.makeActorExecutor(), *services.blocking, services.recognition,
                                               services.microphone};
}

std::shared_ptr<SpeechEngine> makeDictationTranscriber(const SpeechEngineServices& services) {
    return DictationTranscriberEngine::make(transcriberEnvironment(services));
}

std::shared_ptr<SpeechEngine> makeSpeechTranscriber(const SpeechEngineServices& services) {
    return SpeechTranscriberEngine::make(transcriberEnvironment(services));
}

std::shared_ptr<SpeechEngine> makeWhisper(const SpeechEngineServices& services) {
    // A build without whisper.cpp, the stand-in for the system's Whisper facility, has no engine to build.
    if (!services.whisperFacility) return std::make_shared<AbsentWhisperEngine>();
    // Without a model folder the engine still stands; it says the model is
    // not downloaded until one is in place.
    std::optional<std::filesystem::path> folder =
        services.whisperModels ? services.whisperModels->modelFolder() : std::nullopt;
    WhisperEngine::Environment environment{services.makeActorExecutor(),
                                           services.makeActorExecutor(),
                                           services.makeActorExecutor(),
                                           *services.blocking,
                                           *services.clock,
                                           services.whisperFacility,
                                           services.defaults,
                                           {}};
    environment.uptime = services.uptime;
    return WhisperEngine::make(std::move(environment), std::move(folder));
}

std::shared_ptr<CleanupEngine> makeRules(const AppSettings&, const std::vector<std::string>&,
                                         const CleanupEngineServices&) {
    return std::make_shared<RuleBasedCleanupEngine>(commandOptions());
}

// Private cloud is never offered on this desktop (the build carries no
// entitlement for it), so every model choice is the on-device model: a GGUF
// file in the language-model folder, named by a setting. The rules stand in
// when the file is not in place (the reason is logged): the Mac's model comes
// with the system, while here there is none until a file is put there, and
// an engine that can never answer would fail every dictation's clean-up.
std::shared_ptr<CleanupEngine> makeOnDeviceModel(const AppSettings& settings,
                                                 const std::vector<std::string>& speakerProfileLines,
                                                 const CleanupEngineServices& services) {
    if (const std::optional<std::string> missing = EngineRegistry::missingCleanupModel(settings, services)) {
        // The rules do all a model-less clean-up can, with every spoken
        // command on, as the model's own fallback would.
        environmentLog().notice("the on-device clean-up model is not in place: %{public}s; cleaning up by the rules",
                                *missing);
        return std::make_shared<RuleBasedCleanupEngine>(commandOptions());
    }
    const std::string name = settings.store().value(platform::LanguageModelLocation::fileSetting);
    AppleOnDeviceCleanupEngine::Configuration configuration;
    configuration.model = services.languageModel(*platform::LanguageModelLocation::file(services.dataFolder, name));
    configuration.executor = &services.makeActorExecutor();
    configuration.clock = services.clock;
    configuration.timeout = milliseconds(2500);
    configuration.speakerProfile = CleanupSpeakerProfile{speakerProfileLines};
    configuration.commandOptions = commandOptions();
    configuration.scalesTimeoutWithLength = true;
    configuration.recoversFromEcho = true;
    return AppleOnDeviceCleanupEngine::make(std::move(configuration));
}

// No Core AI row: that engine is phone only and never built here, so its vocabulary file is not shipped.
constexpr std::array<SpeechEngineRegistration, 3> speechRows{{
    {appleDictationTranscriberIdentifier, EngineDisplayNames::appleWithDictionary, makeDictationTranscriber},
    {appleSpeechTranscriberIdentifier, EngineDisplayNames::appleGeneral, makeSpeechTranscriber},
    {whisperEngineIdentifier, EngineDisplayNames::largeModel, makeWhisper},
}};

constexpr std::array<CleanupEngineRegistration, 3> cleanupRows{{
    {appleOnDeviceCleanupIdentifier, EngineDisplayNames::onDeviceModel, makeOnDeviceModel},
    {applePrivateCloudCleanupIdentifier, EngineDisplayNames::privateCloud, makeOnDeviceModel},
    {ruleBasedCleanupIdentifier, EngineDisplayNames::builtInRules, makeRules},
}};

template <typename Row, std::size_t N>
const Row& rowFor(const std::array<Row, N>& rows, std::string_view identifier) {
    for (const Row& row : rows)
        if (row.identifier == identifier) return row;
    return rows.front();
}

} // namespace

std::span<const SpeechEngineRegistration> EngineRegistry::speechEngines() {
    return speechRows;
}

std::span<const CleanupEngineRegistration> EngineRegistry::cleanupEngines() {
    return cleanupRows;
}

std::shared_ptr<SpeechEngine> EngineRegistry::makeSpeechEngine(const AppSettings& settings,
                                                               const SpeechEngineServices& services) {
    const bool whisperModelFound = services.whisperModels && services.whisperModels->modelFolder().has_value();
    const std::string identifier = settings.effectiveSpeechEngineIdentifier(whisperModelFound);
    if (settings.store().value(SettingKeys::speechEngine) == coreAIEngineIdentifier) {
        // "this Mac" would be untrue here.
        environmentLog().info("the stored speech engine \"coreai\" is phone only; this computer dictates on %{public}s",
                              identifier);
    }
    return rowFor(speechRows, identifier).make(services);
}

std::optional<std::string> EngineRegistry::missingCleanupModel(const AppSettings& settings,
                                                               const CleanupEngineServices& services) {
    if (settings.cleanupEngineIdentifier.get() == ruleBasedCleanupIdentifier) return std::nullopt;
    return missingLanguageModel(settings, services);
}

std::shared_ptr<CleanupEngine> EngineRegistry::makeLabOnDeviceEngine(const AppSettings& settings,
                                                                     const CleanupEngineServices& services) {
    if (missingLanguageModel(settings, services)) return nullptr;
    AppleOnDeviceCleanupEngine::Configuration configuration;
    configuration.model = cleanupLanguageModel(settings, services);
    configuration.executor = &services.makeActorExecutor();
    configuration.clock = services.clock;
    configuration.timeout = milliseconds(2500);
    configuration.scalesTimeoutWithLength = false;
    configuration.recoversFromEcho = true;
    configuration.speakerProfile = CleanupSpeakerProfile{};
    configuration.commandOptions = SpokenCommandOptions::standard();
    return AppleOnDeviceCleanupEngine::make(std::move(configuration));
}

std::optional<std::string> EngineRegistry::missingLanguageModel(const AppSettings& settings,
                                                                const CleanupEngineServices& services) {
    const std::string name = settings.store().value(platform::LanguageModelLocation::fileSetting);
    std::optional<std::filesystem::path> file;
    if (!services.dataFolder.empty()) file = platform::LanguageModelLocation::file(services.dataFolder, name);
    std::error_code error;
    if (!services.languageModel) return "this build runs no language model";
    if (!file)
        return "the setting " + std::string(platform::LanguageModelLocation::fileSetting.name) + " names no file (\"" +
               name + "\")";
    if (!std::filesystem::is_regular_file(*file, error)) return "there is no model at " + file->string();
    return std::nullopt;
}

std::shared_ptr<platform::LanguageModel> EngineRegistry::cleanupLanguageModel(const AppSettings& settings,
                                                                              const CleanupEngineServices& services) {
    if (missingLanguageModel(settings, services)) return nullptr;
    const std::string name = settings.store().value(platform::LanguageModelLocation::fileSetting);
    return services.languageModel(*platform::LanguageModelLocation::file(services.dataFolder, name));
}

std::shared_ptr<CleanupEngine> EngineRegistry::makeCleanupEngine(const std::vector<std::string>& speakerProfileLines,
                                                                 const AppSettings& settings,
                                                                 const CleanupEngineServices& services) {
    const std::string identifier = settings.cleanupEngineIdentifier.get();
    // The settings model already reads "ollama" as the on-device clean-up, so the stored text is asked.
    if (settings.store().value(SettingKeys::cleanupEngine) == legacyOllamaCleanupIdentifier)
        environmentLog().notice("stored engine 'ollama' no longer exists; using apple.on-device");
    return rowFor(cleanupRows, identifier).make(settings, speakerProfileLines, services);
}

} // namespace quillotte
