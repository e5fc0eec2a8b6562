#include "Platform/Workspace/PosixSpawnProcessLauncher.h"

#include "Platform/Paths/PrivateFiles.h"

#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace quillotte::platform {

tl::expected<void, int> PosixSpawnProcessLauncher::launch(const std::filesystem::path& program,
                                                          const std::vector<std::string>& arguments) {
    std::vector<std::string> owned;
    owned.reserve(arguments.size() + 1);
    owned.push_back(program.string());
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(owned.size() + 1);
    for (std::string& argument : owned) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own, so the child outlives our process group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    // The program started (the desktop's settings) keeps the user's own umask.
    const PrivateFiles::WithUserUmask userUmask;
    const int r = posix_spawn(&child, owned.front().c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (r != 0) return tl::unexpected(r);
    return {};
}

std::filesystem::path PosixSpawnProcessLauncher::currentExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "/proc/self/exe";
    // A binary replaced while we ran shows as "<path> (deleted)".
    std::string text = path.string();
    constexpr std::string_view deleted = " (deleted)";
    if (text.size() > deleted.size() && text.ends_with(deleted)) text.resize(text.size() - deleted.size());
    return text;
}

} // namespace quillotte::platform
