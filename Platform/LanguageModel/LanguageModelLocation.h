#pragma once

#include "DictationCore/Settings/SettingKey.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte::platform {

// Where the user keeps the clean-up model: a GGUF file in the folder
// "LanguageModels" of the data folder, named by a setting.
struct LanguageModelLocation {
    static constexpr std::string_view folderName = "LanguageModels";
    // The file's name inside the folder.
    static const SettingKey<std::string> fileSetting;

    static std::filesystem::path folder(const std::filesystem::path& dataFolder);
    // None when the name is empty or not a plain file name ("../x", "a/b"):
    // the setting never reaches outside the folder.
    static std::optional<std::filesystem::path> file(const std::filesystem::path& dataFolder, std::string_view name);
};

} // namespace quillotte::platform
