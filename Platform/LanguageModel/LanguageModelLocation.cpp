/*
 * Builds the path of the model file from the data folder and a configured name, without looking at
 * the disk.
 */
#include "Platform/LanguageModel/LanguageModelLocation.h"

namespace quillotte::platform {

const SettingKey<std::string> LanguageModelLocation::fileSetting{"engine.cleanup.languageModelFile", "model.gguf"};

std::filesystem::path LanguageModelLocation::folder(const std::filesystem::path& dataFolder) {
    return dataFolder / folderName;
}

std::optional<std::filesystem::path> LanguageModelLocation::file(const std::filesystem::path& dataFolder,
                                                                 std::string_view name) {
    // Refusing '/' also stops absolute names, which operator/ would otherwise put in place of the
    // folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return std::nullopt;
    return folder(dataFolder) / std::string(name);
}

} // namespace quillotte::platform
