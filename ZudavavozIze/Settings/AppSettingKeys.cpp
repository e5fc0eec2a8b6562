/*
 * Gives each key its stored name and its default value. AppSettings reads the settings through
 * these keys when it is built, and its properties write back under the same names. The string, not
 * the member's name, is what ties a key to data already saved, so a member can be renamed freely
 * while a changed string loses sight of the old value.
 */
#include "ZudavavozIze/Settings/AppSettingKeys.h"

namespace quillotte {

// clang-format off
// The fn key rarely reaches Linux, so the right Alt key (right Option's
// equivalent) is the default trigger here; fn stays selectable.
const SettingKey<TriggerKind> AppSettingKeys::triggerKind{"trigger.kind", TriggerKind::rightOptionHold};
// Matters only when the trigger kind is chord, since triggerDescriptor reads it for no other kind.
const SettingKey<std::string> AppSettingKeys::triggerChord{"trigger.chord", "control+option"};
const SettingKey<TapToLockMode> AppSettingKeys::tapToLock{"trigger.tapToLock", TapToLockMode::disabled};
const SettingKey<std::int64_t> AppSettingKeys::lockedSessionCapMinutes{"trigger.lockedSessionCapMinutes", 20};
const SettingKey<bool> AppSettingKeys::swallowsTriggerEvent{"trigger.swallowsTriggerEvent", false};
// Also the strategy that setInsertionOverride records for an application when its deny-list switch
// is turned off.
const SettingKey<InsertionStrategy> AppSettingKeys::defaultInsertionStrategy{"insertion.defaultStrategy", InsertionStrategy::paste};
const SettingKey<bool> AppSettingKeys::copyOnlyMode{"insertion.copyOnlyMode", false};
const SettingKey<std::string> AppSettingKeys::insertionOverrides{"insertion.overrides", ""};
const SettingKey<bool> AppSettingKeys::denyListSeeded{"insertion.denyListSeeded", false};
const SettingKey<std::int64_t> AppSettingKeys::pasteRestoreDelayMilliseconds{"insertion.pasteRestoreDelayMilliseconds", 500};
const SettingKey<PillAppearance> AppSettingKeys::pillAppearance{"appearance.pillAppearance", PillAppearance::liquidGlass};
// Saved as the enumerator's raw value, here "menuBarPanel", so a new spelling in the enum's table
// would no longer match what is stored.
const SettingKey<AppPresentationMode> AppSettingKeys::presentationMode{"presentation.mode", AppPresentationMode::menuBarPanel};
// The stored name is shorter than the member's and has to stay as it is to keep finding saved
// values.
const SettingKey<bool> AppSettingKeys::keepsMenuBarIconInDock{"presentation.keepsMenuBarIcon", true};
// The "dictation." here is part of the stored name even though the common prefix already carries
// it; dropping it would point the key at a different entry.
const SettingKey<bool> AppSettingKeys::duckOtherAudio{"dictation.duckOtherAudio", true};
const SettingKey<bool> AppSettingKeys::focusOnMyVoice{"dictation.focusOnMyVoice", false};
const SettingKey<bool> AppSettingKeys::startCueEnabled{"sound.cue.start", true};
const SettingKey<bool> AppSettingKeys::stopCueEnabled{"sound.cue.stop", true};
const SettingKey<bool> AppSettingKeys::doneCueEnabled{"sound.cue.done", false};
const SettingKey<bool> AppSettingKeys::errorCueEnabled{"sound.cue.error", true};
const SettingKey<std::int64_t> AppSettingKeys::cueVolumePercent{"sound.volumePercent", 40};
// Zero has to stay free to mean that no step is pending, so the first step, at position 0, is
// stored as 1.
const SettingKey<std::int64_t> AppSettingKeys::pendingSetupStepAfterRestart{"onboarding.pendingStepAfterRestart", 0};
const SettingKey<bool> AppSettingKeys::launchAtLogin{"general.launchAtLogin", false};
const SettingKey<bool> AppSettingKeys::editByVoiceEnabled{"editByVoice.enabled", true};
// fn seldom reaches an X11 session, so the default chord is one it delivers.
const SettingKey<std::string> AppSettingKeys::editByVoiceChord{"editByVoice.chord", "control+shift"};
const SettingKey<std::string> AppSettingKeys::inputDeviceUID{"voice.inputDeviceUID", ""};
const SettingKey<std::string> AppSettingKeys::lastSettingsPane{"settings.lastPane", "general"};
const SettingKey<bool> AppSettingKeys::isSidebarCollapsed{"window.sidebarCollapsed", false};
// clang-format on

} // namespace quillotte
