/*
 * Works out the three folder paths purely from environment lookups and, for the home folder, the
 * user database. The lookup function is passed down to the helpers, so a caller can supply its own
 * variables in place of the process's.
 */
#include "Platform/Paths/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace quillotte::platform {

namespace {

// An empty HOME counts as unset. The password entry comes next, and "/" last, so the result is
// never an empty path.
std::filesystem::path homeFolder(const Paths::Environment& environment) {
    if (const char* home = environment("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

std::filesystem::path xdgFolder(const Paths::Environment& environment, const char* variable,
                                const std::filesystem::path& fallback) {
    const char* value = environment(variable);
    // With XDG_CACHE_HOME=/var/tmp/c the cache is /var/tmp/c/quillotte; with the relative value
    // "c" and HOME=/home/u it is /home/u/.cache/quillotte.
    if (value && *value && std::filesystem::path(value).is_absolute()) return std::filesystem::path(value) / "quillotte";
    return homeFolder(environment) / fallback / "quillotte";
}

} // namespace

Paths Paths::current() {
    return fromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

Paths Paths::fromEnvironment(const Environment& environment) {
    Paths paths;
    // Returns before any XDG variable is read, so none of them can move a folder out of this root.
    if (const char* home = environment("QUILLOTTE_HOME"); home && *home) {
        const std::filesystem::path root(home);
        paths.config_ = root / "config";
        paths.data_ = root / "data";
        paths.cache_ = root / "cache";
        return paths;
    }
    paths.config_ = xdgFolder(environment, "XDG_CONFIG_HOME", ".config");
    paths.data_ = xdgFolder(environment, "XDG_DATA_HOME", std::filesystem::path(".local") / "share");
    paths.cache_ = xdgFolder(environment, "XDG_CACHE_HOME", ".cache");
    return paths;
}

} // namespace quillotte::platform
