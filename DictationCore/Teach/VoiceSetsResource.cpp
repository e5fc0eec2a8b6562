/*
 * Keeps the resource folder in one static path for the whole process, which `useResourceFolder`
 * sets and `resourceFile` reads.
 */
#include "DictationCore/Teach/VoiceSets.h"

#ifndef QUILLOTTE_RESOURCES_DIR
#error "QUILLOTTE_RESOURCES_DIR names the folder of the application's resources"
#endif

namespace quillotte {

namespace {
std::filesystem::path& namedFolder() {
    static std::filesystem::path folder;
    return folder;
}
} // namespace

void VoiceSets::useResourceFolder(std::filesystem::path folder) { namedFolder() = std::move(folder); }

std::filesystem::path VoiceSets::resourceFile() {
    // An empty path stands for no named folder, so the folder set at build time is used.
    if (!namedFolder().empty()) return namedFolder() / "VoiceSets.json";
    return std::filesystem::path(QUILLOTTE_RESOURCES_DIR) / "VoiceSets.json";
}

} // namespace quillotte
