/*
 * Answers the session's questions about personal data from the store and turns records into the
 * forms the session uses. Store errors end here: they are logged, become a fallback answer or
 * become a rejected result, and no method passes one on as an error. snapshot() collects the data
 * for a dictation, while tone and insertion blocks are looked up per application on each call.
 */
#include "ZudavavozIze/Session/PersonalizationAdapter.h"

#include "DictationData/Records/StoreError.h"

#include "DictationCore/Apps/AppCatalog.h"
#include "DictationCore/Text/Trimming.h"

#include <algorithm>

namespace quillotte {

PersonalizationAdapter::PersonalizationAdapter(std::shared_ptr<PersonalizationStore> store, const WallClock& clock)
    : store_(std::move(store)), clock_(clock) {}

// Seconds as a double keep the fraction of a second that the clock delivers.
Date PersonalizationAdapter::now() const {
    return Date::fromUnixSeconds(std::chrono::duration<double>(clock_.now().time_since_epoch()).count());
}

PersonalizationSnapshot PersonalizationAdapter::makeSnapshot(const std::vector<DictionaryTermRecord>& terms,
                                                             const std::optional<SpeakerProfileRecord>& profile,
                                                             const std::vector<CleanupRuleRecord>& rules,
                                                             std::vector<ReplacementRule> replacementRules,
                                                             std::vector<SnippetDefinition> snippets,
                                                             std::vector<CleanupMishearing> mishearings) {
    PersonalizationSnapshot snapshot;
    for (const DictionaryTermRecord& term : terms) {
        if (!term.isEnabled) continue;
        // A term alone is passed as it is; with a replacement it becomes one line, so "jon" with
        // "John" gives "jon => John".
        snapshot.dictionaryTerms.push_back(term.replacement.empty() ? term.term : term.term + " => " + term.replacement);
    }
    const std::string text = profile ? profile->text : std::string();
    std::size_t start = 0;
    // Splits the profile at line breaks and skips empty lines. For "a\n\nb" the ranges are 0 to 1,
    // 2 to 2 and 3 to 4, giving "a" and "b". The min() turns a missing line break into the end of
    // the text, and start = end + 1 then ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) snapshot.speakerProfileLines.push_back(trimmingHorizontalWhiteSpace(text.substr(start, end - start)));
        start = end + 1;
    }
    // Only built-in rules that are turned off are listed; one that is on adds nothing to the
    // snapshot.
    for (const CleanupRuleRecord& rule : rules)
        if (!rule.builtInKey.empty() && !rule.isEnabled) snapshot.disabledBuiltInRules.push_back(rule.builtInKey);
    std::vector<CleanupRuleRecord> own;
    for (const CleanupRuleRecord& rule : rules)
        if (rule.builtInKey.empty()) own.push_back(rule);
    // Sorted before grouping, so each subject's rules come out in order. The stable sort keeps the
    // store's sequence for rules with equal order values.
    std::stable_sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    for (const CleanupRuleRecord& rule : own) snapshot.ownRulesBySubject[rule.subjectKey].push_back(rule.text);
    snapshot.replacementRules = std::move(replacementRules);
    snapshot.snippets = std::move(snippets);
    snapshot.mishearings = std::move(mishearings);
    // No application is known at this point; blocksInsertion() answers that for a given
    // identifier.
    snapshot.blocksInsertion = false;
    return snapshot;
}

// Reads the store step by step and stops at the first failure. The snapshot is all or nothing: one
// failed read gives the empty snapshot, not a partly filled one.
Task<PersonalizationSnapshot> PersonalizationAdapter::snapshot() {
    std::optional<AnyError> failure;
    auto terms = co_await store_->dictionaryTerms();
    if (!terms) failure = terms.error();
    // A default-constructed expected counts as holding a value, so a read that was skipped looks
    // like a success. That is why the steps test failure and not the previous result.
    tl::expected<std::optional<SpeakerProfileRecord>, AnyError> profile;
    if (!failure) {
        profile = co_await store_->speakerProfile();
        if (!profile) failure = profile.error();
    }
    tl::expected<std::vector<CleanupRuleRecord>, AnyError> rules;
    if (!failure) {
        rules = co_await store_->cleanupRules();
        if (!rules) failure = rules.error();
    }
    tl::expected<std::vector<ReplacementRule>, AnyError> replacements;
    if (!failure) {
        replacements = co_await store_->replacementRules();
        if (!replacements) failure = replacements.error();
    }
    tl::expected<std::vector<SnippetDefinition>, AnyError> snippets;
    if (!failure) {
        snippets = co_await store_->snippetDefinitions();
        if (!snippets) failure = snippets.error();
    }
    tl::expected<std::vector<CleanupMishearing>, AnyError> mishearings;
    if (!failure) {
        mishearings = co_await store_->mishearings(8);
        if (!mishearings) failure = mishearings.error();
    }
    if (failure) {
        log_.error("could not read personalization, code %{public}ld", failure->code());
        co_return PersonalizationSnapshot::empty();
    }
    // No failure means that all six reads succeeded, so each of these results holds a value to
    // dereference.
    co_return makeSnapshot(*terms, *profile, *rules, std::move(*replacements), std::move(*snippets),
                           std::move(*mishearings));
}

Task<AppCategory> PersonalizationAdapter::appCategory(std::string bundleIdentifier) {
    tl::expected<std::vector<AppStyleOverrideRecord>, AnyError> overrides = co_await store_->appStyleOverrides();
    // Without the overrides the built-in catalogue still gives a usable category.
    if (!overrides) co_return AppCatalog::category(bundleIdentifier);
    // A tone set on a catalogue row (a macOS identifier) also holds for the
    // Linux ids of the same application, unless that id has a row of its own.
    std::vector<std::string> identifiers{bundleIdentifier};
    if (auto entry = AppCatalog::entry(bundleIdentifier); entry && entry->bundleIdentifier != bundleIdentifier)
        identifiers.push_back(entry->bundleIdentifier);
    // The application's own identifier comes first, so its row wins over the catalogue's row.
    for (const std::string& identifier : identifiers) {
        const auto row = std::find_if(overrides->begin(), overrides->end(), [&](const AppStyleOverrideRecord& r) {
            return r.bundleIdentifier == identifier;
        });
        if (row == overrides->end()) continue;
        if (row->isEnabled && row->toneProfile) co_return *row->toneProfile;
        // The first row found decides, even if it is disabled or has no tone: the search stops and
        // the catalogue's category is used.
        break;
    }
    co_return AppCatalog::category(bundleIdentifier);
}

Task<bool> PersonalizationAdapter::blocksInsertion(std::string bundleIdentifier) {
    tl::expected<std::vector<AppStyleOverrideRecord>, AnyError> overrides = co_await store_->appStyleOverrides();
    if (!overrides) co_return false;
    // A row blocks only if it is both enabled and marked as blocking; other rows are passed over
    // and the search goes on.
    for (const AppStyleOverrideRecord& record : *overrides)
        if (record.bundleIdentifier == bundleIdentifier && record.isEnabled && record.blocksInsertion) co_return true;
    co_return false;
}

// Gives one result per word, in the order of the words. A word that fails does not stop those
// after it.
Task<std::vector<PersonalizationSaveResult>> PersonalizationAdapter::saveSpokenWord(std::vector<std::string> words) {
    std::vector<PersonalizationSaveResult> results;
    for (std::string& word : words) {
        PersonalizationStore::TermChange change;
        change.term = std::move(word);
        tl::expected<Uuid, AnyError> saved = co_await store_->saveDictionaryTerm(std::move(change), now());
        if (saved) {
            results.push_back(PersonalizationSaveResult::saved(*saved));
        } else if (auto refusal = saved.error().as<StoreError>()) {
            log_.notice("a spoken dictionary word was not saved, refused by the store");
            // A refusal by the store carries its own message, which is handed on; other errors get
            // a fixed sentence, and their code goes to the log.
            results.push_back(PersonalizationSaveResult::rejected(refusal->message()));
        } else {
            log_.notice("a spoken dictionary word was not saved, code %{public}ld", saved.error().code());
            results.push_back(PersonalizationSaveResult::rejected("That word could not be saved."));
        }
    }
    co_return results;
}

Task<void> PersonalizationAdapter::removeSpokenWord(Uuid identifier) {
    tl::expected<void, AnyError> removed = co_await store_->deleteDictionaryTerm(identifier);
    // The caller is not told of a failure; the task completes either way.
    if (!removed) log_.notice("a spoken dictionary word was not removed, code %{public}ld", removed.error().code());
}

Task<void> PersonalizationAdapter::recordSnippetUse(std::set<Uuid> snippetIdentifiers) {
    // With nothing to count, the store is not called.
    if (snippetIdentifiers.empty()) co_return;
    std::vector<Uuid> identifiers(snippetIdentifiers.begin(), snippetIdentifiers.end());
    tl::expected<void, AnyError> recorded = co_await store_->recordSnippetUse(std::move(identifiers));
    (void)recorded; // a lost use count is not worth a word to anyone
}

} // namespace quillotte
