#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "Platform/LanguageModel/LanguageModelAvailability.h"
#include "Platform/LanguageModel/LanguageModelSession.h"
#include "Platform/LanguageModel/LanguageModelSessionError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace quillotte::platform {

// What a counted text is used as: instructions and prompts are wrapped
// differently, so the same text can count differently.
enum class TokenCountRole { instructions, prompt };

// The system language model on this machine: whether it can run, how large
// its context is, how it counts tokens, and its sessions. Thread-safe; the
// clean-up engines share one.
class LanguageModel {
public:
    virtual ~LanguageModel() = default;

    // May load the model first (off every executor); later calls are quick.
    virtual Task<LanguageModelAvailability> availability() = 0;

    // Tokens of instructions, prompt and answer together.
    virtual std::int64_t contextSize() const = 0;

    // Errors: generation(assetsUnavailable) while the model is not loaded.
    [[nodiscard]] virtual Task<tl::expected<std::int64_t, LanguageModelSessionError>> tokenCount(
        std::string text, TokenCountRole role) = 0;

    // A new session; cheap, nothing is prepared until prewarm or respond.
    virtual std::shared_ptr<LanguageModelSession> makeSession(std::string instructions) = 0;
};

} // namespace quillotte::platform
