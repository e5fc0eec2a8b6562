#pragma once

#include "Platform/Workspace/LoginItem.h"

#include <filesystem>

namespace quillotte {

// Starting the application at login, through the desktop's autostart entry.
namespace LaunchAtLogin {

// Registers (true) or removes (false) the login item for `executable`;
// true when the entry now reads back as asked. A failure is logged.
bool setEnabled(platform::LoginItem& item, const std::filesystem::path& executable, bool on);

} // namespace LaunchAtLogin

} // namespace quillotte
