#pragma once

#include "DictationCore/Support/AnyError.h"
#include "Platform/CoreAI/InferenceFunction.h"

#include <tl/expected.hpp>

#include <memory>
#include <optional>
#include <string_view>

namespace quillotte::platform {

// A model made ready (specialised) for a compute unit, with its functions.
// Safe to use from any thread.
class AIModel {
public:
    virtual ~AIModel() = default;

    // The function, or null when the model has none of that name. Errors:
    // CoreAIRuntimeFailure runFailed when the backend cannot set it up.
    [[nodiscard]] virtual tl::expected<std::shared_ptr<InferenceFunction>, AnyError> loadFunction(
        std::string_view name) = 0;

    // The function's signature, or none when the model has no such function.
    virtual std::optional<InferenceFunctionDescriptor> functionDescriptor(std::string_view name) const = 0;
};

} // namespace quillotte::platform
