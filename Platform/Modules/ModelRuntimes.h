#pragma once

#include "Platform/Log/Logger.h"
#include "Platform/Modules/ModelRuntimesEntry.h"

#include <tl/expected.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace quillotte::platform {

// The model runtimes (whisper.cpp, llama.cpp, the model hub's client),
// found once, at the first use: the application loads them from their module
// library (ModelRuntimesModule), tests and tools link them
// (linkedModelRuntimes). A runtime that cannot be loaded is logged once as
// an error with the reason, and every later use gets the same reason.
// Thread-safe.
class ModelRuntimes {
public:
    using Loader = std::function<tl::expected<const ModelRuntimesEntry*, std::string>()>;

    // `where` names the source in the log ("linked", a file).
    ModelRuntimes(Loader loader, std::string where);

    // From the module library, looked for as ModelRuntimesModule says.
    static std::shared_ptr<ModelRuntimes> fromModule();

    // The makers, loading them at the first call; the reason when they
    // cannot be loaded.
    [[nodiscard]] tl::expected<const ModelRuntimesEntry*, std::string> entry();
    // Whether a call of entry() has loaded them.
    bool isLoaded() const;

private:
    Loader loader_;
    std::string where_;
    mutable std::mutex mutex_;
    bool tried_ = false;
    tl::expected<const ModelRuntimesEntry*, std::string> loaded_;
    Logger log_{"ModelRuntimes"};
};

} // namespace quillotte::platform
