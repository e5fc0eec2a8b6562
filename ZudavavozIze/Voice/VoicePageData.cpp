/*
 * Gathers counts and lower-cased lookup keys through three store reads awaited one after another,
 * and works out the content width.
 */
#include "ZudavavozIze/Voice/VoicePageData.h"

#include "DictationCore/Text/Folding.h"
#include "DictationData/Personalization/PersonalizationStore.h"

#include <algorithm>

namespace quillotte {

namespace VoicePageData {

// The pointer is taken by value, so the coroutine holds the store across its suspensions.
Task<KnownEntries> loadKnownEntries(std::shared_ptr<PersonalizationStore> store) {
    KnownEntries known;
    if (!store) co_return known;
    tl::expected<std::vector<DictionaryTermRecord>, AnyError> terms = co_await store->dictionaryTerms();
    if (terms) {
        // Counts records before folding: "Qt" and "qt" would give 2 here but one entry in words.
        known.wordCount = static_cast<std::int64_t>(terms->size());
        for (const DictionaryTermRecord& term : *terms) known.words.insert(lowercased(term.term));
    }
    tl::expected<std::vector<LearnedRuleRecord>, AnyError> active = co_await store->learnedRules(LearnedRuleState::active);
    if (active) known.pairCount = static_cast<std::int64_t>(active->size());
    tl::expected<std::vector<LearnedRuleRecord>, AnyError> all = co_await store->learnedRules(std::nullopt);
    if (all)
        for (const LearnedRuleRecord& rule : *all) known.pairs.insert(knownPairKey(rule.before, rule.after));
    co_return known;
}

// Direction matters: ("Teh", "The") gives "teh→the", and swapping the arguments gives another key.
std::string knownPairKey(const std::string& before, const std::string& after) {
    return lowercased(before) + "\u2192" + lowercased(after);
}

double contentWidth(double width) {
    if (width > 1080) return 1040;
    // Width 1080 gives 1040, so the cap meets this without a jump; 30 gives 0.
    return std::max(0.0, width - 40);
}

} // namespace VoicePageData

} // namespace quillotte
