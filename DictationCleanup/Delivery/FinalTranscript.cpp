/*
 * Passes the heard text through cues, replacements and snippet marking in that order, so a
 * replacement's result can itself hold a snippet trigger.
 */
#include "DictationCleanup/Delivery/FinalTranscript.h"

namespace quillotte {

FinalTranscript::Prepared FinalTranscript::prepare(std::string_view heard,
                                                   const std::vector<ReplacementRule>& replacementRules,
                                                   const std::vector<SnippetDefinition>& snippets,
                                                   const KnownWordPredicate& isKnownWord) {
    Prepared prepared;
    prepared.cues = DictationCues::apply(heard);
    prepared.replaced = ReplacementEngine::applyWithPhrases(prepared.cues.text, replacementRules, true, isKnownWord);
    SnippetPlaceholderResult marked = SnippetMatcher::markTriggers(prepared.replaced.text, snippets);
    // The marked text and its placeholders come from one result and belong together; the expansion
    // after the clean-up needs both.
    prepared.text = std::move(marked.text);
    prepared.placeholders = std::move(marked.placeholders);
    return prepared;
}

} // namespace quillotte
