#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte::platform {

// The installed desktop entries (`applications/*.desktop` below the XDG data
// folders), for turning a window class into an application identifier.
class DesktopEntryIndex {
public:
    struct Entry {
        std::string identifier; // the desktop-entry id: the file's path below applications/, '/' as '-', no suffix
        std::string name;
        std::string startupWindowClass;
    };

    // Reads the entries below each folder's applications/; earlier folders
    // win for the same id, as the XDG lookup order says.
    static DesktopEntryIndex load(const std::vector<std::filesystem::path>& dataFolders);
    // $XDG_DATA_HOME (or ~/.local/share), then $XDG_DATA_DIRS (or
    // /usr/local/share:/usr/share).
    static std::vector<std::filesystem::path> standardDataFolders();

    static std::optional<Entry> parse(std::string_view identifier, std::string_view text);

    // The entry of a window class: one whose StartupWMClass is the class or
    // the instance name, else one whose id is either of them, else one whose
    // id's last dotted component is (all case-insensitive).
    std::optional<Entry> entryForWindowClass(std::string_view windowClass, std::string_view instanceName) const;

private:
    std::vector<Entry> entries_;
};

} // namespace quillotte::platform
