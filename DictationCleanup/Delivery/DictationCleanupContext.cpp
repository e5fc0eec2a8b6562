/*
 * Gathers one dictation's input into the context that its clean-up reads, adding the fixed token
 * budget and a question-mark rule derived from whether the transcript has punctuation; the input
 * is taken by value so that its strings and lists can be moved on.
 */
#include "DictationCleanup/Delivery/DictationCleanupContext.h"

namespace quillotte {

CleanupContext DictationCleanupContext::make(Input input) {
    CleanupContext context;
    context.appCategory = input.kind;
    context.dictionaryTerms = std::move(input.dictionaryTerms);
    context.tokenBudget = tokenBudget;
    context.targetBundleIdentifier = std::move(input.targetBundleIdentifier);
    context.addsPunctuation = input.addsPunctuation;
    context.mishearings = std::move(input.mishearings);
    context.disabledBuiltInRules = std::move(input.disabledBuiltInRules);
    context.ownRules = std::move(input.ownRules);
    context.questionMarkRule = questionMarkRule(input.transcriptHasPunctuation);
    context.alreadyWritten = std::move(input.alreadyWritten);
    return context;
}

} // namespace quillotte
