#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"

#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"

namespace quillotte {

std::string RuleBasedCleanupEngine::identifier() const { return std::string(engineIdentifier); }

Task<CleanupEngineAvailability> RuleBasedCleanupEngine::availability() { co_return CleanupEngineAvailability::available(); }

Task<void> RuleBasedCleanupEngine::prewarm() { co_return; }

Task<tl::expected<std::string, CleanupFailure>> RuleBasedCleanupEngine::cleanUp(std::string transcript,
                                                                                 CleanupContext context) {
    std::string tidied = RuleBasedTidyUp::tidy(transcript, context);
    co_return tidied;
}

} // namespace quillotte
