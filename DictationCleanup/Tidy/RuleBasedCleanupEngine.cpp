#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"

#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"

namespace quillotte {

std::string RuleBasedCleanupEngine::identifier() const { return std::string(engineIdentifier); }

Task<CleanupEngineAvailability> RuleBasedCleanupEngine::availability() { co_return CleanupEngineAvailability::available(); }

Task<void> RuleBasedCleanupEngine::prewarm() { co_return; }

Task<tl::expected<std::string, CleanupFailure>> RuleBasedCleanupEngine::cleanUp(std::string transcript,
                                                                                 CleanupContext context) {
    std::string tidied = RuleBasedTidyUp::tidy(transcript, context.appCategory,
                                               DictionaryRules::parse(context.dictionaryTerms), options_,
                                               context.questionMarkRule);
    co_return tidied;
}

} // namespace quillotte
