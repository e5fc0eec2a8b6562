#pragma once

#include "Platform/Workspace/RunningApplication.h"

#include <cstdint>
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
        // Both kept for window classes, but not offered in lists of
        // applications: NoDisplay=true, and a type other than Application.
        bool noDisplay = false;
        bool isApplication = true;
    };

    // Reads the entries below each folder's applications/; earlier folders
    // win for the same id, as the XDG lookup order says.
    static DesktopEntryIndex load(const std::vector<std::filesystem::path>& dataFolders);
    // $XDG_DATA_HOME (or ~/.local/share), then $XDG_DATA_DIRS (or
    // /usr/local/share:/usr/share).
    static std::vector<std::filesystem::path> standardDataFolders();

    // None for a file that is no desktop entry or is hidden.
    static std::optional<Entry> parse(std::string_view identifier, std::string_view text);

    // The applications a user picks from: every application entry not
    // marked NoDisplay, one per id, in the order read.
    std::vector<Entry> applications() const;

    // The entry of a window class: one whose StartupWMClass is the class or
    // the instance name, else one whose id is either of them, else one whose
    // id's last dotted component is (all case-insensitive).
    std::optional<Entry> entryForWindowClass(std::string_view windowClass, std::string_view instanceName) const;

    // The application a window class names (on the accessibility bus, the
    // application's name stands for both): the entry's id and name, else the
    // lower-cased class and the class as written (the instance name where
    // the class is empty); with neither, only the process is known.
    RunningApplication applicationOfWindowClass(std::string_view windowClass, std::string_view instanceName,
                                                std::optional<std::int32_t> processIdentifier) const;

private:
    std::vector<Entry> entries_;
};

} // namespace quillotte::platform
