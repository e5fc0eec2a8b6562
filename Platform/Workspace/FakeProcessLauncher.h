/*
 * Stands in for a process launcher in tests: launch() starts nothing and keeps the program and
 * arguments for the test to inspect.
 */
#pragma once

#include "Platform/Workspace/ProcessLauncher.h"

#include <optional>

namespace quillotte::platform {

// Records what would have been started; fails when told to.
class FakeProcessLauncher final : public ProcessLauncher {
public:
    struct Launch {
        std::filesystem::path program;
        std::vector<std::string> arguments;
    };

    tl::expected<void, int> launch(const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments) override {
        // A failing launch is not recorded, and failure stays set, so later launches fail as well
        // until the test clears it.
        if (failure) return tl::unexpected(*failure);
        launches.push_back({program, arguments});
        return {};
    }
    std::filesystem::path currentExecutable() override { return executable; }

    std::filesystem::path executable = "/usr/bin/quillotte";
    std::optional<int> failure;
    std::vector<Launch> launches;
};

} // namespace quillotte::platform
