#pragma once

#include "Platform/Workspace/LoginItem.h"

#include <optional>
#include <string_view>

namespace quillotte::platform {

// The login item as an XDG autostart entry: the desktop file
// "com.zop.quillotte.desktop" in "$XDG_CONFIG_HOME/autostart" (~/.config
// when the variable is unset or relative), which every desktop that follows
// the freedesktop autostart convention starts at login. The file is written whole to
// a temporary file and renamed into place.
class XdgAutostartLoginItem final : public LoginItem {
public:
    static constexpr std::string_view entryName = "com.zop.quillotte.desktop";

    // The autostart folder of the current user.
    XdgAutostartLoginItem();
    explicit XdgAutostartLoginItem(std::filesystem::path autostartFolder);

    bool isRegistered() override;
    tl::expected<void, std::string> registerExecutable(const std::filesystem::path& executable) override;
    tl::expected<void, std::string> unregister() override;

    const std::filesystem::path& entryPath() const { return entry_; }

    // The entry's text for `executable`; none for a path that a desktop
    // entry cannot carry (a line break or a control character in it).
    static std::optional<std::string> entryText(const std::filesystem::path& executable);
    // One argument of an Exec line: quoted when it holds a character the
    // desktop-entry format reserves, with its escapes; '%' doubled.
    static std::optional<std::string> execArgument(std::string_view argument);

private:
    std::filesystem::path entry_;
};

} // namespace quillotte::platform
