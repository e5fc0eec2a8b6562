#pragma once

#include "DictationCore/Insertion/InsertionStrategy.h"
#include "DictationCore/Pill/PillAppearance.h"
#include "DictationCore/Session/TapToLockMode.h"
#include "DictationCore/Settings/SettingKey.h"
#include "ZudavavozIze/Settings/AppPresentationMode.h"
#include "ZudavavozIze/Settings/TriggerKind.h"

#include <cstdint>
#include <string>

namespace quillotte {

// The keys the settings model declares beside the core's catalogue, under the
// same prefix. Two of them begin with "dictation." themselves, so their
// stored names carry the prefix twice.
struct AppSettingKeys {
    static const SettingKey<TriggerKind> triggerKind;
    static const SettingKey<std::string> triggerChord;
    static const SettingKey<TapToLockMode> tapToLock;
    static const SettingKey<std::int64_t> lockedSessionCapMinutes;
    static const SettingKey<bool> swallowsTriggerEvent;
    static const SettingKey<InsertionStrategy> defaultInsertionStrategy;
    static const SettingKey<bool> copyOnlyMode;
    static const SettingKey<std::string> insertionOverrides;
    static const SettingKey<bool> denyListSeeded;
    static const SettingKey<std::int64_t> pasteRestoreDelayMilliseconds;
    static const SettingKey<PillAppearance> pillAppearance;
    static const SettingKey<AppPresentationMode> presentationMode;
    static const SettingKey<bool> keepsMenuBarIconInDock;
    static const SettingKey<bool> duckOtherAudio;
    static const SettingKey<bool> focusOnMyVoice;
    static const SettingKey<bool> startCueEnabled;
    static const SettingKey<bool> stopCueEnabled;
    static const SettingKey<bool> doneCueEnabled;
    static const SettingKey<bool> errorCueEnabled;
    static const SettingKey<std::int64_t> cueVolumePercent;
    static const SettingKey<std::int64_t> pendingSetupStepAfterRestart;
    static const SettingKey<bool> launchAtLogin;
    static const SettingKey<bool> editByVoiceEnabled;
    static const SettingKey<std::string> editByVoiceChord;
    static const SettingKey<std::string> inputDeviceUID;
    static const SettingKey<std::string> lastSettingsPane;
    static const SettingKey<bool> isSidebarCollapsed;

    // The hold threshold when nothing at all is stored under its name; a
    // stored value that does not convert reads as the catalogue's 250.
    static constexpr std::int64_t freshHoldThresholdMilliseconds = 275;
};

} // namespace quillotte
