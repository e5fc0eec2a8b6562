#pragma once

#include "DictationCore/Cleanup/CleanupEngineAvailability.h"
#include "DictationCore/Cleanup/CleanupFailure.h"
#include "Platform/LanguageModel/LanguageModelSessionError.h"

#include <functional>
#include <optional>

namespace quillotte {

// How the language model's errors and an engine's availability become
// clean-up failures. Pure; any thread.
struct CleanupFailureMapping {
    using ErrorMapping = std::function<CleanupFailure(const platform::LanguageModelSessionError&)>;

    static CleanupFailure mapGenerationError(platform::GenerationError error);
    static CleanupFailure mapLanguageModelError(platform::LanguageModelError error);
    static std::optional<CleanupFailure> mapAvailability(const CleanupEngineAvailability& availability);
    // A failed model call: generation errors, then the cancellation, then the
    // newer error kind, then `mapUnknownError` (when given).
    static CleanupFailure mapSessionError(const platform::LanguageModelSessionError& error,
                                          const ErrorMapping& mapUnknownError);
};

} // namespace quillotte
