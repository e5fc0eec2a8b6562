/*
 * Defines the name and typed default of every core setting, and maps engine identifiers of an
 * older vocabulary to current ones. The keys hold strings and are built during static
 * initialization, so static initializers in other files cannot count on them being ready. The
 * names are the storage contract: changing one leaves values already stored under the old name
 * unread.
 */
#include "DictationCore/Settings/SettingKeys.h"

#include "DictationCore/Settings/EngineIdentifiers.h"

namespace quillotte {

// clang-format off
const SettingKey<std::int64_t> SettingKeys::triggerKeyCode{"trigger.keyCode", 63};
const SettingKey<std::string> SettingKeys::editSelectionModifier{"trigger.editSelectionModifier", "shift"};
// An integer key also accepts a stored double, truncated toward zero: 250.9 reads as 250.
const SettingKey<std::int64_t> SettingKeys::holdThresholdMilliseconds{"trigger.holdThresholdMilliseconds", 250};
// Boolean keys accept only a stored bool; an int 1 does not convert.
const SettingKey<bool> SettingKeys::alwaysReady{"trigger.alwaysReady", false};
const SettingKey<std::string> SettingKeys::speechEngine{"engine.speech", std::string(appleSpeechTranscriberIdentifier)};
// The same identifier that migratedCleanupEngine gives for "ollama".
const SettingKey<std::string> SettingKeys::cleanupEngine{"engine.cleanup", std::string(appleOnDeviceCleanupIdentifier)};
// The on-device model by default: the private-cloud model is a facility Linux does not have.
const SettingKey<std::string> SettingKeys::cleanupAppleModel{"engine.cleanup.appleModel", std::string(appleOnDeviceCleanupIdentifier)};
// SettingsStore::hasCloudEngine spells this name out itself, so the two must change together.
const SettingKey<std::string> SettingKeys::cloudEngine{"engine.cloud", ""};
const SettingKey<AppCategory> SettingKeys::toneProfile{"cleanup.toneProfile", AppCategory::prose};
const SettingKey<bool> SettingKeys::appAwareTone{"cleanup.appAwareTone", true};
const SettingKey<bool> SettingKeys::addsPunctuation{"cleanup.addsPunctuation", true};
const SettingKey<bool> SettingKeys::showsWordsWhileSpeaking{"dictating.showsWordsWhileSpeaking", false};
const SettingKey<bool> SettingKeys::soundEnabled{"sound.enabled", true};
const SettingKey<std::string> SettingKeys::startSound{"sound.start", "Tink"};
const SettingKey<std::string> SettingKeys::stopSound{"sound.stop", "Pop"};
// Stored as the string "thirtyDays", the case name; a stored int 30 or the text "30" does not
// convert.
const SettingKey<RetentionPreset> SettingKeys::historyRetention{"history.retention", RetentionPreset::thirtyDays};
const SettingKey<bool> SettingKeys::keepCorrectedAudio{"history.keepCorrectedAudio", false};
const SettingKey<bool> SettingKeys::learnFromMyEdits{"history.learnFromMyEdits", true};
const SettingKey<bool> SettingKeys::syncEnabled{"history.syncEnabled", false};
const SettingKey<bool> SettingKeys::showsWhatChanged{"history.showsWhatChanged", false};
// A double key also accepts a stored int, converted to floating point.
const SettingKey<double> SettingKeys::lastSyncedAt{"history.lastSyncedAt", 0};
const SettingKey<std::int64_t> SettingKeys::typingBaseline{"insights.typingBaseline", 40};
const SettingKey<TextSizePreference> SettingKeys::textSize{"appearance.textSize", TextSizePreference::system};
const SettingKey<bool> SettingKeys::onboardingCompleted{"onboarding.completed", false};
const SettingKey<bool> SettingKeys::guideShown{"guide.shown", true};
const SettingKey<bool> SettingKeys::teachHearFirst{"teach.hearFirst", true};
const SettingKey<bool> SettingKeys::teachPreflight{"teach.preflight", true};
// The value type needs a SettingValueConvertible specialization, or this key does not compile.
const SettingKey<TeachInvitationState> SettingKeys::teachInvitation{"teach.invitation", TeachInvitationState{}};
const SettingKey<std::int64_t> SettingKeys::teachFixThisUses{"teach.fixThisUses", 0};
// SettingsStore reads and writes this name and the goal target's as literals, so a rename has to
// reach both places.
const SettingKey<DailyGoal::Kind> SettingKeys::goalKind{"insights.goalKind", DailyGoal::Kind::dictations};
const SettingKey<std::int64_t> SettingKeys::goalTarget{"insights.goalTarget", 1};
const SettingKey<bool> SettingKeys::streakReminders{"insights.streakReminders", false};
const SettingKey<std::string> SettingKeys::celebratedMilestones{"insights.celebratedMilestones", ""};
// clang-format on

std::string SettingKeys::migratedCleanupEngine(std::string_view identifier) {
    // The match is exact, so "Ollama" passes through untouched. Mapping twice is harmless, as the
    // result is not itself an old identifier.
    if (identifier == legacyOllamaCleanupIdentifier) return std::string(appleOnDeviceCleanupIdentifier);
    return std::string(identifier);
}

std::string SettingKeys::migratedSpeechEngine(std::string_view identifier) {
    if (identifier == coreAIEngineIdentifier) return std::string(whisperEngineIdentifier);
    return std::string(identifier);
}

} // namespace quillotte
