#pragma once

#include "DictationCore/Speech/SpeechModelPreparationPlan.h"
#include "DictationSpeech/Whisper/SpeechModelStage.h"
#include "Platform/Defaults/UserDefaults.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillotte {

// Remembers in the user defaults for which model folder, on which system
// build, each stage's copy of a Whisper model was last prepared: a stamp of
// the folder's fingerprint, the build and the folder's name, per stage. A
// stamp made under another build, or for a folder moved or renamed, no
// longer matches. Stateless; any thread.
namespace SpeechModelLedger {

inline constexpr std::string_view neuralEngineKey = "speechModelPreparedInstall";
inline constexpr std::string_view graphicsKey = "speechModelGraphicsPreparedInstall";

std::string_view key(SpeechModelStage stage);
// Linux has no system build number (kern.osversion): this is the running
// kernel's build as letters and digits only (a hash of its
// release and version, which change with every kernel update), so it can
// name a folder of the compiled-model cache; empty when it cannot be read.
std::string osBuild();
std::string currentStamp(const std::filesystem::path& folder);
std::optional<std::string> storedStamp(SpeechModelStage stage, const platform::UserDefaults& defaults);
void record(SpeechModelStage stage, const std::filesystem::path& folder, platform::UserDefaults& defaults);
std::set<SpeechModelStage> preparedStages(const std::filesystem::path& folder, const platform::UserDefaults& defaults);
// Warm for any prepared stage, the cold default otherwise.
SpeechModelPreparationPlan preparationPlan(const std::filesystem::path& folder, const platform::UserDefaults& defaults);
void forget(platform::UserDefaults& defaults);

} // namespace SpeechModelLedger

} // namespace quillotte
