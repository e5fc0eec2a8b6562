#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Hotkey/TriggerDescriptor.h"
#include "DictationCore/Insertion/InsertionStrategy.h"
#include "DictationCore/Pill/PillAppearance.h"
#include "DictationCore/Session/HotkeyConfiguration.h"
#include "DictationCore/Session/TapToLockMode.h"
#include "DictationCore/Settings/RetentionPreset.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "DictationCore/Settings/TextSizePreference.h"
#include "DictationCore/Settings/TeachInvitationState.h"
#include "ZudavavozIze/Settings/AppPresentationMode.h"
#include "ZudavavozIze/Settings/SettingProperty.h"
#include "ZudavavozIze/Settings/TriggerKind.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace quillotte {

// The one observable model of every user setting. Built once at launch over
// the settings store; it reads every setting once, then its properties are
// the truth for the running application and every assignment is written back
// to the store at once. It never reloads from the store. Observers are told
// per property, only on a change. Touch only on the main executor.
class AppSettings final {
public:
    explicit AppSettings(SettingsStore store);
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    const SettingsStore& store() const { return store_; }

private:
    SettingsStore store_; // first: every property writes through it

public:
    SettingProperty<TriggerKind> triggerKind;
    SettingProperty<std::string> triggerChord;
    // 275 when nothing is stored, 250 when the stored value does not convert;
    // not bounded here (the hotkey configuration raises it to 50 ms).
    SettingProperty<std::int64_t> holdThresholdMilliseconds;
    SettingProperty<TapToLockMode> tapToLock;
    SettingProperty<std::int64_t> lockedSessionCapMinutes;
    SettingProperty<bool> swallowsTriggerEvent;
    SettingProperty<bool> showsWordsWhileSpeaking;
    SettingProperty<bool> alwaysReady;
    SettingProperty<bool> showsWhatChanged;
    // A stored "coreai" reads as the Whisper engine; the stored text is kept.
    SettingProperty<std::string> speechEngineIdentifier;
    // A stored "ollama" reads as the on-device clean-up; the stored text is kept.
    SettingProperty<std::string> cleanupEngineIdentifier;
    SettingProperty<std::string> appleCleanupModel;
    SettingProperty<bool> appAwareTone;
    SettingProperty<AppCategory> defaultToneProfile;
    SettingProperty<InsertionStrategy> defaultInsertionStrategy;
    SettingProperty<bool> copyOnlyMode;
    // The per-application insertion table in its stored text form.
    SettingProperty<std::string> insertionOverrides;
    SettingProperty<bool> denyListSeeded;
    SettingProperty<std::int64_t> pasteRestoreDelayMilliseconds;
    SettingProperty<PillAppearance> pillAppearance;
    SettingProperty<AppPresentationMode> presentationMode;
    SettingProperty<bool> keepsMenuBarIconInDock;
    SettingProperty<bool> duckOtherAudio;
    SettingProperty<bool> showsGuide;
    SettingProperty<bool> hearsEachSentenceFirst;
    SettingProperty<bool> showsVoicePreflight;
    SettingProperty<TeachInvitationState> teachInvitation;
    SettingProperty<std::int64_t> fixThisUses;
    SettingProperty<bool> focusOnMyVoice;
    SettingProperty<bool> soundsEnabled;
    SettingProperty<bool> startCueEnabled;
    SettingProperty<bool> stopCueEnabled;
    SettingProperty<bool> doneCueEnabled;
    SettingProperty<bool> errorCueEnabled;
    SettingProperty<std::int64_t> cueVolumePercent;
    SettingProperty<RetentionPreset> retentionPreset;
    SettingProperty<bool> hasCompletedOnboarding;
    // 0 means none, otherwise the set-up step's position plus one.
    SettingProperty<std::int64_t> pendingSetupStepAfterRestart;
    SettingProperty<bool> launchAtLogin;
    SettingProperty<TextSizePreference> textSize;
    SettingProperty<bool> keepCorrectedAudio;
    SettingProperty<bool> learnFromMyEdits;
    SettingProperty<bool> syncEnabled;
    SettingProperty<std::int64_t> typingBaselineWordsPerMinute;
    SettingProperty<bool> addsPunctuation;
    // Kept in two keys; the target is stored raised to at least 1, while the
    // property keeps what was assigned.
    SettingProperty<DailyGoal> dailyGoal;
    SettingProperty<bool> streakRemindersEnabled;
    SettingProperty<bool> editByVoiceEnabled;
    SettingProperty<std::string> editByVoiceChord;
    // The chosen microphone's device id; empty for none chosen.
    SettingProperty<std::string> inputDeviceUID;
    SettingProperty<std::string> lastSettingsPane;
    SettingProperty<bool> isSidebarCollapsed;

    // Derived values, computed afresh on every call; reading them registers
    // observation of the properties they read.

    // The trigger key's timings: the hold threshold, never below 50 ms; the
    // other-key window 1 s; the double-tap window 0.4 s; the tap-to-lock mode.
    HotkeyConfiguration hotkeyConfiguration() const;

    // The key events the trigger monitor watches for: the preset of the
    // trigger kind, or the parsed chord text (control+option when it does not
    // parse). The chord text is read only for the chord kind.
    TriggerDescriptor triggerDescriptor() const;

    using InsertionOverrideTable = std::map<std::string, InsertionStrategy>;
    // "id=strategy;id=strategy": lenient on read (unreadable pieces are
    // skipped, a later entry replaces an earlier one), strict on write
    // (sorted, no spaces, no empty entries).
    static InsertionOverrideTable insertionOverrideTable(std::string_view text);
    static std::string insertionOverrideText(const InsertionOverrideTable& table);

    // The speech engine the application runs, the one answer that the engine
    // factory builds and the settings side compares with: the stored choice
    // (a stored "coreai" read as the Whisper engine) when something is
    // stored, else the default: the Whisper engine once its model is on disk
    // (`whisperModelFound`), the dictation transcriber before that. The
    // catalogue's own default is not what runs when nothing is stored, so
    // `speechEngineIdentifier` alone does not say which engine runs.
    std::string effectiveSpeechEngineIdentifier(bool whisperModelFound) const;
    // Whether the user ever stored a speech engine choice.
    bool hasStoredSpeechEngine() const;

    // True when the built-in never-type-into list names the application and
    // the table has no entry for it. Reads `insertionOverrides`.
    bool isDenyListed(std::string_view bundleIdentifier) const;
    // The General pane's switch: true removes the application's entry, false
    // sets it to the current default strategy. The table is rewritten from
    // what was read, so skipped pieces and repeated entries go.
    void setInsertionOverride(bool denyListed, std::string_view bundleIdentifier);
};

} // namespace quillotte
