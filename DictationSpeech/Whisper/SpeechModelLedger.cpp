#include "DictationSpeech/Whisper/SpeechModelLedger.h"

#include "DictationSpeech/Whisper/WhisperModels.h"

#include <fmt/format.h>

#include <cstdint>

#include <sys/utsname.h>

namespace quillotte::SpeechModelLedger {

std::string_view key(SpeechModelStage stage) {
    return stage == SpeechModelStage::neuralEngine ? neuralEngineKey : graphicsKey;
}

std::string osBuild() {
    utsname name{};
    if (::uname(&name) != 0) return "";
    // Linux has no "kern.osversion": the kernel's release and version stand for the build.
    // The kernel's release and version name its build, but they hold spaces
    // and punctuation; the stamp and the compiled-model cache want one word
    // of letters and digits, so the build is their 64-bit FNV-1a in hex.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : std::string(name.release) + " " + name.version) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return fmt::format("{:x}", hash);
}

std::string currentStamp(const std::filesystem::path& folder) {
    std::filesystem::path named = folder;
    if (!named.has_filename()) named = named.parent_path();
    return WhisperModels::folderFingerprint(folder) + "|" + osBuild() + "|" + named.filename().string();
}

std::optional<std::string> storedStamp(SpeechModelStage stage, const platform::UserDefaults& defaults) {
    auto value = defaults.value(key(stage));
    if (!value) return std::nullopt;
    if (const std::string* text = std::get_if<std::string>(&*value)) return *text;
    return std::nullopt;
}

void record(SpeechModelStage stage, const std::filesystem::path& folder, platform::UserDefaults& defaults) {
    (void)defaults.setValue(key(stage), platform::DefaultsValue(currentStamp(folder)));
}

std::set<SpeechModelStage> preparedStages(const std::filesystem::path& folder, const platform::UserDefaults& defaults) {
    const std::string stamp = currentStamp(folder);
    std::set<SpeechModelStage> stages;
    for (SpeechModelStage stage : {SpeechModelStage::neuralEngine, SpeechModelStage::graphics})
        if (storedStamp(stage, defaults) == stamp) stages.insert(stage);
    return stages;
}

SpeechModelPreparationPlan preparationPlan(const std::filesystem::path& folder, const platform::UserDefaults& defaults) {
    return preparedStages(folder, defaults).empty() ? SpeechModelPreparationPlan::coldDefault
                                                    : SpeechModelPreparationPlan::fallback;
}

void forget(platform::UserDefaults& defaults) {
    (void)defaults.removeValue(neuralEngineKey);
    (void)defaults.removeValue(graphicsKey);
}

} // namespace quillotte::SpeechModelLedger
