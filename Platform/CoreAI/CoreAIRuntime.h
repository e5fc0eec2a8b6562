#pragma once

#include "DictationCore/Support/AnyError.h"
#include "Platform/CoreAI/AIModel.h"
#include "Platform/CoreAI/AIModelCache.h"
#include "Platform/CoreAI/SpecializationOptions.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <memory>
#include <string_view>

namespace quillotte::platform {

// The inference runtime that runs a Whisper encoder and decoder pair: model
// assets are specialised for a compute unit through a model cache, and their
// functions run on arrays. Safe to use from any thread.
class CoreAIRuntime {
public:
    virtual ~CoreAIRuntime() = default;

    // Whether the runtime can run on this system at all.
    virtual bool isSupported() const = 0;

    // The process-wide model cache.
    virtual std::shared_ptr<AIModelCache> defaultCache() = 0;
    // The cache shared by an application group, or null when there is none.
    virtual std::shared_ptr<AIModelCache> cache(std::string_view appGroup) = 0;

    // Makes the model at `location` ready for the options, from the cache
    // when it holds a copy, storing one there under the persistent policy.
    // Blocks: run it off executors. Errors: CoreAIRuntimeFailure
    // modelUnreadable, specializationFailed, cacheFailed.
    [[nodiscard]] virtual tl::expected<std::shared_ptr<AIModel>, AnyError> specialize(
        const std::filesystem::path& location, const SpecializationOptions& options, AIModelCache& cache,
        ModelCachePolicy policy) = 0;
};

} // namespace quillotte::platform
