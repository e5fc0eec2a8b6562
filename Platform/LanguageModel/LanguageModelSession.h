#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "Platform/LanguageModel/GenerationOptions.h"
#include "Platform/LanguageModel/LanguageModelSessionError.h"

#include <tl/expected.hpp>

#include <string>

namespace quillotte::platform {

// One conversation with a language model under fixed instructions. Each
// answer starts from the instructions alone (a session keeps no history),
// so a prewarmed session answers exactly as a new one would. Callable from
// any executor; one answer at a time.
class LanguageModelSession {
public:
    virtual ~LanguageModelSession() = default;

    virtual const std::string& instructions() const = 0;

    // Prepares the session so that its first answer starts sooner. Never
    // fails; a session that cannot prepare answers (or fails) as usual later.
    virtual Task<void> prewarm() = 0;

    // True from the start of respond until its answer or error is ready.
    virtual bool isResponding() const = 0;

    // The answer to `prompt`. Cancelling the awaiting task stops the answer
    // and gives Cancelled. Errors:
    //   generation(concurrentRequests)        another answer is under way
    //   generation(exceededContextWindowSize) the prompt or the answer outgrew the context
    //   generation(assetsUnavailable)         the model could not be loaded
    //   generation(decodingFailure)           the model failed while answering
    //   cancelled                             the awaiting task was cancelled
    [[nodiscard]] virtual Task<tl::expected<std::string, LanguageModelSessionError>> respond(
        std::string prompt, GenerationOptions options) = 0;
};

} // namespace quillotte::platform
