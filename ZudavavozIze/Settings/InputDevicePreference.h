#pragma once

#include <optional>
#include <string>

namespace quillotte {

class AppSettings;

// The microphone the user chose; none: the system's default input.
std::optional<std::string> preferredInputDeviceUID(const AppSettings& settings);

} // namespace quillotte
