#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Reclaims disk space in the application's compiled-model cache: folders
// of other system builds, and staging folders ("<name>.tmp.<pid>[_<x>].bundle")
// left by compiling processes that no longer run. Nothing calls it yet.
// Stateless; the reclaim does blocking file-system work on the caller's thread.
struct CompiledModelCache {
    // Our own cache folder: the system compiled-model cache's name would be untrue here, as Linux has no such cache.
    static constexpr std::string_view folderName = "compiled-models";

    struct ReclaimReport {
        std::int64_t stagingFolders = 0;
        std::int64_t otherOSBuilds = 0;
        std::int64_t bytes = 0;
        bool isEmpty() const { return stagingFolders == 0 && otherOSBuilds == 0; }
        // "2 staging folders, 1 old OS builds, 4096 bytes"
        std::string summary() const;
        friend bool operator==(const ReclaimReport&, const ReclaimReport&) = default;
    };

    using ProcessAlive = std::function<bool(std::int32_t pid)>;

    static std::optional<std::filesystem::path> cacheRoot(const std::optional<std::filesystem::path>& caches,
                                                          std::string_view bundleIdentifier);
    // Removes nothing unless a folder named for the current build exists.
    static ReclaimReport reclaim(const std::filesystem::path& root, const std::string& currentBuild, std::int32_t ownPid,
                                 const ProcessAlive& isAlive);
    static std::vector<std::string> otherOSBuildFolders(const std::vector<std::string>& names, const std::string& currentBuild);
    static std::vector<std::string> deadStagingFolders(const std::vector<std::string>& names, std::int32_t ownPid,
                                                       const ProcessAlive& isAlive);
    static std::optional<std::int32_t> stagingOwner(std::string_view name);
    // Signal 0 succeeds or is refused for lack of permission.
    static bool isProcessAlive(std::int32_t pid);
};

} // namespace quillotte
