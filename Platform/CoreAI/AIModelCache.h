#pragma once

#include "DictationCore/Support/AnyError.h"
#include "Platform/CoreAI/SpecializationOptions.h"

#include <tl/expected.hpp>

#include <filesystem>

namespace quillotte::platform {

// Where specialised copies of models are kept between loads. Safe to use
// from any thread. Errors are CoreAIRuntimeFailure cacheFailed.
class AIModelCache {
public:
    virtual ~AIModelCache() = default;

    // Whether a specialised copy of the model at `location` is cached for the options.
    [[nodiscard]] virtual tl::expected<bool, AnyError> contains(const std::filesystem::path& location,
                                                                const SpecializationOptions& options) const = 0;
    // Removes the copy for one set of options (nothing to remove is fine).
    [[nodiscard]] virtual tl::expected<void, AnyError> deleteEntry(const std::filesystem::path& location,
                                                                   const SpecializationOptions& options) = 0;
    // Removes the copies for every set of options.
    [[nodiscard]] virtual tl::expected<void, AnyError> deleteEntries(const std::filesystem::path& location) = 0;
};

} // namespace quillotte::platform
