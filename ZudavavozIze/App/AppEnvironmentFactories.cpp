#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"
#include "ZudavavozIze/App/AbsentWhisperEngine.h"
#include "ZudavavozIze/Insertion/AccessibilityInserter.h"
#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/Insertion/TypedUnicodeInserter.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

namespace {

// Every spoken command is on for the engines built here.
constexpr SpokenCommandOptions commandOptions() { return SpokenCommandOptions::standard().withStandaloneCommands(true); }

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
        environmentLog().info("the stored speech engine \"coreai\" is phone only; this Mac dictates on %{public}s",
                              identifier);
    }
    if (identifier == whisperEngineIdentifier) return std::make_shared<AbsentWhisperEngine>();
    const AppleTranscriberEngine::Environment environment{services.makeActorExecutor(), *services.blocking,
                                                          services.recognition};
    if (identifier == appleSpeechTranscriberIdentifier) return SpeechTranscriberEngine::make(environment);
    return DictationTranscriberEngine::make(environment);
}

std::shared_ptr<CleanupEngine> AppEnvironment::makeCleanupEngine(const std::vector<std::string>& speakerProfileLines,
                                                                const AppSettings& settings) {
    const std::string identifier = settings.cleanupEngineIdentifier.get();
    if (identifier == legacyOllamaCleanupIdentifier) {
        environmentLog().notice("stored engine 'ollama' no longer exists; using apple.on-device");
        return makeAppleCleanupEngine(settings, speakerProfileLines);
    }
    if (identifier == ruleBasedCleanupIdentifier) return std::make_shared<RuleBasedCleanupEngine>(commandOptions());
    return makeAppleCleanupEngine(settings, speakerProfileLines);
}

std::shared_ptr<CleanupEngine> AppEnvironment::makeAppleCleanupEngine(const AppSettings&,
                                                                     const std::vector<std::string>&) {
    // This build has no language model to clean up with (private cloud is
    // never offered on this desktop, and the on-device model is not part of
    // it yet): the model choices clean up by the rules, with every spoken
    // command on, as the model's own fallback would.
    return std::make_shared<RuleBasedCleanupEngine>(commandOptions());
}

std::vector<std::shared_ptr<TextInserter>> AppEnvironment::makeInserters(const AppSettings& settings,
                                                                        const AppServices& s) {
    const AccessibilityGate gate(*s.textFields, *s.keyboard);
    platform::Workspace& workspace = *s.workspace;
    return {
        std::make_shared<AccessibilityInserter>(gate, *s.pool),
        std::make_shared<PasteboardInserter>(
            PasteboardInserter::Services{*s.pasteboard, *s.keys, workspace, gate, *s.main, *s.pool, *s.continuousClock},
            PasteboardInserter::restoreDelayFromSetting(settings.pasteRestoreDelayMilliseconds.get()), milliseconds(500)),
        std::make_shared<TypedUnicodeInserter>(*s.keys, gate, *s.pool, *s.blocking, *s.continuousClock, milliseconds(4)),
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
    return triggerHintText(settings_.triggerDescriptor().name,
                           hotkeyProblem.get().value_or(HotkeyMonitorAvailability::available()));
}

} // namespace quillotte
