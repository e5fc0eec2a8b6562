#include "DictationCore/Speech/SpeechEngineError.h"

namespace quillotte {

SpeechEngineError SpeechEngineError::from(const AnyError& error) {
    if (auto own = error.as<SpeechEngineError>()) return *std::move(own);
    if (error.isCancellation()) return cancelled();
    return failed(error.domainAndCode());
}

bool operator==(const SpeechEngineError& a, const SpeechEngineError& b) {
    if (a.value.index() != b.value.index()) return false;
    if (const auto* fa = a.getIf<SpeechEngineError::Failed>()) return fa->code == b.getIf<SpeechEngineError::Failed>()->code;
    return true;
}

} // namespace quillotte
