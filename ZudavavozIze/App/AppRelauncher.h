#pragma once

#include "Platform/Workspace/ProcessLauncher.h"
#include "ZudavavozIze/App/AppRelaunching.h"

#include <functional>
#include <memory>

namespace quillotte {

// Starts this program again from an argument vector (no shell reads it),
// told to wait until this process has gone, then ends this one. A test or
// screenshot run never restarts.
class AppRelauncher final : public AppRelaunching {
public:
    struct Dependencies {
        // None: nothing is started and this process goes on.
        std::shared_ptr<platform::ProcessLauncher> launcher;
        // Ends this process once the new one is started.
        std::function<void()> terminate;
        bool runsUnderTestHost = false;
    };

    explicit AppRelauncher(Dependencies dependencies) : d_(std::move(dependencies)) {}

    void relaunch() override;

private:
    Dependencies d_;
};

} // namespace quillotte
