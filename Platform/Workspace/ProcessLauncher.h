#pragma once

#include <tl/expected.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace quillotte::platform {

// Starts another program as a child process, from an argument vector: no
// shell ever reads the arguments, so nothing in them is interpreted.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // `arguments` excludes the program's own name (argv[0] is `program`).
    // Fails with the system's error number.
    [[nodiscard]] virtual tl::expected<void, int> launch(const std::filesystem::path& program,
                                                         const std::vector<std::string>& arguments) = 0;
    // The running executable's own path, for starting it again.
    virtual std::filesystem::path currentExecutable() = 0;
};

} // namespace quillotte::platform
