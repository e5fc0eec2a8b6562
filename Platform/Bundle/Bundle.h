#pragma once

#include <filesystem>
#include <optional>

namespace quillotte::platform {

// An installed application folder and its resources. On Linux an
// application's folder is its installation prefix (the folder above the
// bin/ folder of its executable) and its resources are share/quillotte
// beneath it.
struct Bundle {
    std::filesystem::path bundleURL;
    std::optional<std::filesystem::path> resourceURL; // absent when the folder has no resources

    // The running application's.
    static Bundle main();
    // The application folder at `folder`; none when there is no folder there.
    static std::optional<Bundle> open(const std::filesystem::path& folder);
};

} // namespace quillotte::platform
