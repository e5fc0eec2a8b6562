/*
 * Narrows a type-erased error to a speech error.
 */
#include "DictationCore/Speech/SpeechEngineError.h"

namespace quillotte {

SpeechEngineError SpeechEngineError::from(const AnyError& error) {
    if (auto own = error.as<SpeechEngineError>()) return *std::move(own);
    // Must precede the fallback, which would yield failed("quillotte.Cancelled.0").
    if (error.isCancellation()) return cancelled();
    return failed(error.domainAndCode());
}

} // namespace quillotte
