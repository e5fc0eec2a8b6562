#pragma once

#include "DictationCore/Settings/SettingKey.h"

#include <cstdint>

namespace quillotte {

// The personalization switches and counters. The two counters hold the
// number of stored dictations when their job last ran.
namespace PersonalizationSettingKeys {
inline const SettingKey<bool> watchEdits{"personalization.watchEdits", false};
inline const SettingKey<std::int64_t> sessionsSinceSpeakerProfile{"personalization.sessionsSinceSpeakerProfile", 0};
inline const SettingKey<std::int64_t> sessionsSinceMishearingMining{"personalization.sessionsSinceMishearingMining",
                                                                     0};
inline const SettingKey<bool> atypicalSpeech{"personalization.atypicalSpeech", false};
inline const SettingKey<bool> customLanguageModel{"personalization.customLanguageModel", false};
} // namespace PersonalizationSettingKeys

} // namespace quillotte
