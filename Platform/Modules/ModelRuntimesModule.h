#pragma once

#include "Platform/Modules/ModelRuntimesEntry.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace quillotte::platform {

// The module library that holds the model runtimes, opened with dlopen.
// It is looked for beside the program (the build tree) and in
// <prefix>/lib/quillotte/ (an installed program in <prefix>/bin/); the
// variable QUILLOTTE_MODEL_RUNTIMES_MODULE names the one file to use
// instead. A loaded module stays loaded until the process ends.
class ModelRuntimesModule {
public:
    static constexpr const char* fileName = "libquillotte-model-runtimes.so";
    static constexpr const char* fileVariable = "QUILLOTTE_MODEL_RUNTIMES_MODULE";

    // The files to try, in order.
    static std::vector<std::filesystem::path> candidates();

    // The table of the first candidate that exists. Errors: the reason in a
    // sentence (no candidate exists, or dlopen's or dlsym's message for the
    // first that does).
    [[nodiscard]] static tl::expected<const ModelRuntimesEntry*, std::string>
    load(const std::vector<std::filesystem::path>& candidates);
};

} // namespace quillotte::platform
