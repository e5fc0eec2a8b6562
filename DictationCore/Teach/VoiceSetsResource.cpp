#include "DictationCore/Teach/VoiceSets.h"

#ifndef QUILLOTTE_RESOURCES_DIR
#error "QUILLOTTE_RESOURCES_DIR names the folder of the application's resources"
#endif

namespace quillotte {

std::filesystem::path VoiceSets::resourceFile() {
    return std::filesystem::path(QUILLOTTE_RESOURCES_DIR) / "VoiceSets.json";
}

} // namespace quillotte
