#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"

#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"

namespace quillotte {

namespace {

// The tidy-up off the caller's executor (the session's is the main thread),
// on the shared pool; the caller resumes on its own when it is done.
Task<tl::expected<std::string, CleanupFailure>> tidyOnThePool(SpokenCommandOptions options, std::string transcript,
                                                              AppCategory kind, std::vector<std::string> terms) {
    co_await hop(defaultPool());
    // The opening-word test whatever the context asks for: the tidy-up
    // closes the text itself, and its own spoken full stops never say
    // whether a sentence asked something.
    std::string tidied =
        RuleBasedTidyUp::tidy(transcript, kind, DictionaryRules::parse(terms), options, QuestionMarkRule::openingWord);
    co_return tidied;
}

} // namespace

std::string RuleBasedCleanupEngine::identifier() const { return identifier_; }

Task<CleanupEngineAvailability> RuleBasedCleanupEngine::availability() { co_return CleanupEngineAvailability::available(); }

Task<void> RuleBasedCleanupEngine::prewarm() { co_return; }

Task<tl::expected<std::string, CleanupFailure>> RuleBasedCleanupEngine::cleanUp(std::string transcript,
                                                                                 CleanupContext context) {
    return tidyOnThePool(options_, std::move(transcript), context.appCategory, std::move(context.dictionaryTerms));
}

} // namespace quillotte
