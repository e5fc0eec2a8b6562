/*
 * Collects the stored dictionary terms and snippet triggers into the one value that trigger
 * validation checks against.
 */
#include "DictationData/Personalization/TriggerNamespaceEntries.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/DictionaryTerm.h"
#include "DictationData/Models/Snippet.h"

namespace quillotte {

// Returns all entries without looking for a clash; the comparison is the caller's. Disabled
// snippets are included, so their triggers stay reserved.
tl::expected<TriggerNamespace::Existing, AnyError> TriggerNamespaceEntries::clashingEntry(ModelContext& context) {
    auto terms = context.fetch<DictionaryTerm>();
    if (!terms) return tl::unexpected(AnyError(terms.error()));
    auto snippets = context.fetch<Snippet>();
    if (!snippets) return tl::unexpected(AnyError(snippets.error()));
    TriggerNamespace::Existing existing;
    for (const auto& t : *terms) existing.terms.push_back(t->get(DictionaryTerm::term));
    for (const auto& s : *snippets) existing.triggers.push_back(s->get(Snippet::trigger));
    return existing;
}

} // namespace quillotte
