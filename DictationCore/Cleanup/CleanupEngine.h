#pragma once

#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Cleanup/CleanupEngineAvailability.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Cleanup/CleanupFailure.h"

#include <tl/expected.hpp>

#include <string>

namespace quillotte {

// A clean-up engine: tidies a raw transcript before it is inserted. The
// session holds one through this interface without knowing which it is.
// Model engines are actors; every operation but `identifier` is awaited, and
// the caller keeps the engine alive until the await ends.
class CleanupEngine {
public:
    virtual ~CleanupEngine() = default;

    // The engine's stable identifier, the value of the clean-up engine
    // setting. Read from any thread without waiting.
    virtual std::string identifier() const = 0;

    virtual Task<CleanupEngineAvailability> availability() = 0;

    // Called when a session starts listening, so that a model session is
    // ready when the transcript arrives. Never fails; an engine with nothing
    // to warm does nothing.
    virtual Task<void> prewarm() = 0;

    // The text to insert. On failure the session inserts the raw transcript.
    [[nodiscard]] virtual Task<tl::expected<std::string, CleanupFailure>> cleanUp(std::string transcript,
                                                                                  CleanupContext context) = 0;

    // The identifier of the engine that really cleaned the last transcript;
    // differs from `identifier` when the work was handed to another engine.
    // By default the engine's own identifier.
    virtual Task<std::string> effectiveIdentifier();
};

} // namespace quillotte
