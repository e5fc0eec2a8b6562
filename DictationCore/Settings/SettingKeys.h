#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Insights/Goals/DailyGoal.h"
#include "DictationCore/Settings/RetentionPreset.h"
#include "DictationCore/Settings/SettingKey.h"
#include "DictationCore/Settings/TextSizePreference.h"
#include "DictationCore/Settings/TeachInvitationState.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillotte {

// The settings keys the core declares, each with its typed default. Every
// name is stored under the application's prefix "dictation.".
struct SettingKeys {
    static const SettingKey<std::int64_t> triggerKeyCode;
    static const SettingKey<std::string> editSelectionModifier;
    static const SettingKey<std::int64_t> holdThresholdMilliseconds;
    static const SettingKey<bool> alwaysReady;
    static const SettingKey<std::string> speechEngine;
    static const SettingKey<std::string> cleanupEngine;
    static const SettingKey<std::string> cleanupAppleModel;
    static const SettingKey<std::string> cloudEngine;
    static const SettingKey<AppCategory> toneProfile;
    static const SettingKey<bool> appAwareTone;
    static const SettingKey<bool> addsPunctuation;
    static const SettingKey<bool> showsWordsWhileSpeaking;
    static const SettingKey<bool> soundEnabled;
    static const SettingKey<std::string> startSound;
    static const SettingKey<std::string> stopSound;
    static const SettingKey<RetentionPreset> historyRetention;
    static const SettingKey<bool> keepCorrectedAudio;
    static const SettingKey<bool> learnFromMyEdits;
    static const SettingKey<bool> syncEnabled;
    static const SettingKey<bool> showsWhatChanged;
    // Seconds since 1 January 1970 of the last completed sync; 0 or less means never.
    static const SettingKey<double> lastSyncedAt;
    static const SettingKey<std::int64_t> typingBaseline;
    static const SettingKey<TextSizePreference> textSize;
    static const SettingKey<bool> onboardingCompleted;
    static const SettingKey<bool> guideShown;
    static const SettingKey<bool> teachHearFirst;
    static const SettingKey<bool> teachPreflight;
    static const SettingKey<TeachInvitationState> teachInvitation;
    static const SettingKey<std::int64_t> teachFixThisUses;
    static const SettingKey<DailyGoal::Kind> goalKind;
    static const SettingKey<std::int64_t> goalTarget;
    static const SettingKey<bool> streakReminders;
    static const SettingKey<std::string> celebratedMilestones;

    // Engine identifiers of an older vocabulary, mapped when read and never
    // rewritten in storage: "ollama" reads as the on-device clean-up, "coreai"
    // as the Whisper speech engine. Exact, case-sensitive comparisons.
    static std::string migratedCleanupEngine(std::string_view identifier);
    static std::string migratedSpeechEngine(std::string_view identifier);
};

} // namespace quillotte
