#pragma once

#include "Platform/Workspace/ProcessLauncher.h"

namespace quillotte::platform {

// posix_spawn, which never forks a copy of a threaded process, with the
// environment of this process. The child is not waited for: it is left to
// run on after this process ends. The executable is /proc/self/exe resolved
// to its path, so a rebuilt binary starts anew.
class PosixSpawnProcessLauncher final : public ProcessLauncher {
public:
    tl::expected<void, int> launch(const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments) override;
    std::filesystem::path currentExecutable() override;
};

} // namespace quillotte::platform
