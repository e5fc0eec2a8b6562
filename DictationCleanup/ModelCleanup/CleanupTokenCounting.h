#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <string>

namespace quillotte {

// How a model measures the texts it is given, in tokens. A count may fail;
// the prompt builder then estimates on its own.
class CleanupTokenCounting {
public:
    virtual ~CleanupTokenCounting() = default;

    // The tokens of the text used as a session's instructions.
    [[nodiscard]] virtual Task<tl::expected<std::int64_t, AnyError>> countInstructions(std::string text) = 0;
    // The tokens of the text used as a prompt.
    [[nodiscard]] virtual Task<tl::expected<std::int64_t, AnyError>> countPrompt(std::string text) = 0;
    // The model's context size in tokens.
    virtual std::int64_t contextSize() const = 0;
};

} // namespace quillotte
