/*
 * Answers the personalization panes by translating between their entry types and the store's
 * records. An operation on stored data first fetches the store through the coordinator, then
 * awaits the store call, and turns a failure into an empty list, a rejected result or silence,
 * depending on what it returns. Changes to dictionary terms and to the state of learned rules end
 * in refresh(), which has the coordinator configure the engine from the new data. Capability,
 * preferences and phonemes bypass the store and come from the coordinator itself.
 */
#include "ZudavavozIze/Personalization/PersonalizationServiceAdapter.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/Records/StoreError.h"
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"

#include <algorithm>
#include <unordered_set>

namespace quillotte {

namespace {

// The store, read on the main executor; none without a coordinator or store.
Task<std::shared_ptr<PersonalizationStore>> storeOf(std::weak_ptr<PersonalizationCoordinator> weak,
                                                    MainExecutor* main) {
    // The weak link is locked after the hop, so the coordinator is looked up and read on the main
    // executor. The returned pointer keeps the store alive by itself, even if the coordinator goes
    // away before the caller is done.
    co_await hop(*main);
    auto coordinator = weak.lock();
    if (!coordinator) co_return nullptr;
    co_return coordinator->personalizationStore();
}

// A StoreError's own message reaches the pane; any other error is reduced to the general text, so
// its details are not shown.
std::string reasonOf(const AnyError& error) {
    if (auto refusal = error.as<StoreError>()) return refusal->message();
    return PersonalizationServiceAdapter::notSaved;
}

DictionaryEntry entryOf(const DictionaryTermRecord& r) {
    return {r.identifier, r.term,      r.replacement, r.pronunciation,
            r.isStarred,  r.isEnabled, r.isLearned,   r.usageCount};
}

SnippetEntry snippetOf(const SnippetRecord& r) {
    return {r.identifier, r.trigger, r.expansion, r.isEnabled, r.usageCount};
}

} // namespace

// Seconds since the Unix epoch with the fraction kept, taken from the clock given to the
// constructor, so a substituted clock governs the stored times too.
Date PersonalizationServiceAdapter::now() const {
    return Date::fromUnixSeconds(std::chrono::duration<double>(clock_.now().time_since_epoch()).count());
}

// Hops again because callers arrive here from a store call, which need not resume on the main
// executor. With the coordinator gone, nothing happens.
Task<void> PersonalizationServiceAdapter::refresh() {
    co_await hop(main_);
    if (auto coordinator = coordinator_.lock()) co_await coordinator->applyEngineConfiguration();
}

Task<std::vector<DictionaryEntry>> PersonalizationServiceAdapter::loadDictionaryEntries() {
    auto store = co_await storeOf(coordinator_, &main_);
    std::vector<DictionaryEntry> entries;
    if (!store) co_return entries;
    // A failed read and an empty dictionary look the same to the pane: both give an empty list.
    auto records = co_await store->dictionaryTerms();
    if (records)
        for (const auto& record : *records) entries.push_back(entryOf(record));
    co_return entries;
}

Task<PersonalizationSaveResult> PersonalizationServiceAdapter::saveDictionaryEntry(DictionaryEntry entry) {
    auto store = co_await storeOf(coordinator_, &main_);
    if (!store) co_return PersonalizationSaveResult::rejected(storeNotOpen);
    // Every term saved from the panes matches fuzzily; no view offers the choice.
    PersonalizationStore::TermChange change{entry.id,        entry.term,      entry.replacement, entry.pronunciation,
                                            entry.isStarred, entry.isLearned, entry.isEnabled,   true};
    auto saved = co_await store->saveDictionaryTerm(std::move(change), now());
    // A refused save returns before the refresh, so a term that was not stored does not cause a
    // new engine configuration.
    if (!saved) co_return PersonalizationSaveResult::rejected(reasonOf(saved.error()));
    co_await refresh();
    co_return PersonalizationSaveResult::saved(*saved);
}

Task<void> PersonalizationServiceAdapter::deleteDictionaryEntry(Uuid id) {
    auto store = co_await storeOf(coordinator_, &main_);
    if (!store) co_return;
    // The refresh runs whether or not the deletion succeeded; the engine is then set up from
    // whatever the store holds.
    auto deleted = co_await store->deleteDictionaryTerm(id);
    (void)deleted;
    co_await refresh();
}

Task<std::vector<SnippetEntry>> PersonalizationServiceAdapter::loadSnippets() {
    auto store = co_await storeOf(coordinator_, &main_);
    std::vector<SnippetEntry> snippets;
    if (!store) co_return snippets;
    auto records = co_await store->snippets();
    if (records)
        for (const auto& record : *records) snippets.push_back(snippetOf(record));
    co_return snippets;
}

Task<PersonalizationSaveResult> PersonalizationServiceAdapter::saveSnippet(SnippetEntry snippet) {
    auto store = co_await storeOf(coordinator_, &main_);
    if (!store) co_return PersonalizationSaveResult::rejected(storeNotOpen);
    // No refresh follows, as the speech engine configuration draws on dictionary terms and
    // corrections, not on snippets.
    auto saved = co_await store->saveSnippet(snippet.id, snippet.trigger, snippet.expansion, snippet.isEnabled, now());
    if (!saved) co_return PersonalizationSaveResult::rejected(reasonOf(saved.error()));
    co_return PersonalizationSaveResult::saved(*saved);
}

Task<void> PersonalizationServiceAdapter::deleteSnippet(Uuid id) {
    auto store = co_await storeOf(coordinator_, &main_);
    if (!store) co_return;
    auto deleted = co_await store->deleteSnippet(id);
    (void)deleted;
}

// Makes two passes over one read of the rules: the first finds the suggested rules that wait for
// approval, the second turns records into the values shown. A failed read gives an empty list.
Task<std::vector<LearnedCorrection>> PersonalizationServiceAdapter::loadLearnedCorrections() {
    auto store = co_await storeOf(coordinator_, &main_);
    std::vector<LearnedCorrection> corrections;
    if (!store) co_return corrections;
    auto records = co_await store->learnedRules(std::nullopt);
    if (!records) co_return corrections;
    // The known-word test runs on the main executor.
    co_await hop(main_);
    auto coordinator = coordinator_.lock();
    std::unordered_set<Uuid> awaiting;
    for (const auto& record : *records) {
        if (record.state != LearnedRuleState::suggested) continue;
        const auto words = WordTokenizer::tokenize(record.before).words;
        // The empty check matters because all_of is true for an empty range, which would mark a
        // rule without words as waiting. If the coordinator went away during the read, no rule is
        // marked, but the rules are still listed.
        if (words.empty() || !coordinator) continue;
        // Follows the test in learnCorrections(): a rule waits when all its words are known, and
        // one unknown word is enough to leave it out.
        if (std::all_of(words.begin(), words.end(),
                        [&](const std::string& word) { return coordinator->isKnownWord(word); }))
            awaiting.insert(record.identifier);
    }
    for (const auto& record : *records) {
        // A record without a state is bare evidence, the kind pruneMalformedEvidence() may delete,
        // and is not listed. The check also has to come before the state is dereferenced below.
        if (!record.state) continue;
        LearnedCorrection c;
        c.id = record.identifier;
        c.before = record.before;
        c.after = record.after;
        c.kind = record.kind;
        c.state = *record.state;
        c.occurrences = record.evidence.occurrences;
        c.distinctSessions = record.evidence.distinctSessions;
        c.reversals = record.evidence.reversals;
        // Passes on at most two examples: a record with five gives its first two, one with none
        // gives an empty list.
        for (std::size_t i = 0; i < record.examples.size() && i < 2; ++i) {
            const auto& e = record.examples[i];
            c.examples.push_back({e.identifier, e.beforeSpan, e.afterSpan, e.leadingContext, e.trailingContext});
        }
        c.awaitsApproval = awaiting.contains(record.identifier);
        c.isUserAdded = record.isUserAdded;
        c.isFromHistory = record.isMinedFromHistory;
        corrections.push_back(std::move(c));
    }
    co_return corrections;
}

Task<PersonalizationSaveResult> PersonalizationServiceAdapter::addCorrection(std::string heard, std::string meant) {
    auto store = co_await storeOf(coordinator_, &main_);
    if (!store) co_return PersonalizationSaveResult::rejected(storeNotOpen);
    auto added =
        co_await store->addMishearing(std::move(heard), std::move(meant), MishearingOrigin::typedByHand, "Mac", now());
    if (!added) co_return PersonalizationSaveResult::rejected(reasonOf(added.error()));
    co_return PersonalizationSaveResult::saved(added->identifier);
}

Task<void> PersonalizationServiceAdapter::setCorrectionState(LearnedRuleState state, Uuid id) {
    auto store = co_await storeOf(coordinator_, &main_);
    if (!store) co_return;
    // A failure is not reported to the pane; loading the corrections again shows the state that
    // really holds.
    auto set = co_await store->setLearnedRuleState(state, id, now());
    (void)set;
    co_await refresh();
}

Task<void> PersonalizationServiceAdapter::revertCorrection(Uuid id) {
    auto store = co_await storeOf(coordinator_, &main_);
    if (!store) co_return;
    // Takes the same store call as a reversal found in an edit by learnCorrections().
    auto reversed = co_await store->reverseLearnedRule(id, now());
    (void)reversed;
    co_await refresh();
}

Task<PersonalizationCapability> PersonalizationServiceAdapter::capability() {
    co_await hop(main_);
    auto coordinator = coordinator_.lock();
    if (!coordinator) co_return PersonalizationCapability::empty();
    co_return coordinator->capability.get();
}

Task<PersonalizationPreferences> PersonalizationServiceAdapter::preferences() {
    co_await hop(main_);
    auto coordinator = coordinator_.lock();
    if (!coordinator) co_return PersonalizationPreferences::neutral();
    co_return coordinator->preferences();
}

Task<void> PersonalizationServiceAdapter::setPreferences(PersonalizationPreferences preferences) {
    // Without a coordinator the new preferences are dropped silently, since nothing is kept here
    // to apply them later.
    co_await hop(main_);
    auto coordinator = coordinator_.lock();
    if (!coordinator) co_return;
    co_await coordinator->setPreferences(preferences);
}

Task<PhonemeSymbolSet> PersonalizationServiceAdapter::phonemeSymbols() {
    co_await hop(main_);
    auto coordinator = coordinator_.lock();
    if (!coordinator) co_return PhonemeSymbolSet::none();
    co_return coordinator->supportedPhonemes();
}

} // namespace quillotte
