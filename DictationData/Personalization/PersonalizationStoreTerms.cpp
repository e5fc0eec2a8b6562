/*
 * Stores dictionary terms and snippets, counts their use, and turns them into the values the text
 * pipeline works with. Terms and snippets are validated through TriggerNamespace against what
 * clashingEntry returns for the same context, and only then is a row inserted or changed. The use
 * counters feed back into replacementRules, which puts the most used terms first. Learned rules
 * are only read here, to be appended after the terms.
 */
#include "DictationData/Models/DictionaryTerm.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Models/Snippet.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/Records/StoreError.h"
#include "DictationData/Store/SchemaLimits.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Personalization/RulePromotion.h"
#include "DictationCore/Text/Graphemes.h"

#include "Platform/Log/Logger.h"

#include <unordered_set>

namespace quillotte {

// --- Dictionary terms ---

PersonalizationStore::Result<std::vector<DictionaryTermRecord>> PersonalizationStore::dictionaryTerms() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    FetchDescriptor<DictionaryTerm> descriptor;
    // Oldest first, so a new term appears at the end of the list and editing one does not move it.
    descriptor.sortBy.emplace_back(DictionaryTerm::createdAt);
    auto rows = (*context)->fetch(descriptor);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    std::vector<DictionaryTermRecord> records;
    for (const auto& row : *rows) records.push_back(PersonalRecordMapping::record(*row));
    co_return records;
}

// Updates the term with the given identifier, or creates it if there is none. The order matters:
// find the row, validate, and only then insert, so a rejected term leaves nothing pending in the
// context.
PersonalizationStore::Result<Uuid> PersonalizationStore::saveDictionaryTerm(TermChange change, Date date) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    ModelContext& c = **context;
    std::shared_ptr<DictionaryTerm> row;
    if (change.identifier)
        if (auto found = fetchDictionaryTerm(c, *change.identifier)) row = *found;
    // Fetched before the new row is inserted, so the empty placeholder row is not in the context
    // at that point.
    auto existing = clashingEntry(c);
    if (!existing) co_return tl::unexpected(existing.error());
    // This is the stored text, read before the setters below overwrite it. It tells the validation
    // which entry is being edited; for a new term it stays empty.
    const std::optional<std::string> editing =
        row ? std::optional<std::string>(row->get(DictionaryTerm::term)) : std::nullopt;
    if (auto problem = TriggerNamespace::validateTerm(change.term, *existing, editing,
                                                      static_cast<std::size_t>(SchemaLimits::maxTermLength)))
        co_return tl::unexpected(AnyError(StoreError::namespaceProblem(*problem)));
    if (!row) {
        // A caller's identifier is kept for the new row, and a random one is made only if none was
        // given. The empty strings are placeholders that the setters below replace.
        row = std::make_shared<DictionaryTerm>(change.identifier.value_or(Uuid::random()), "", "", date);
        c.insert(row);
    }
    // Each editable field is overwritten, so the change must carry the full state of the term and
    // not just the differences. The usage count is not among them and survives an edit.
    row->set(DictionaryTerm::term, change.term);
    row->set(DictionaryTerm::replacement, change.replacement);
    row->set(DictionaryTerm::pronunciation, change.pronunciation);
    row->set(DictionaryTerm::isStarred, change.isStarred);
    row->set(DictionaryTerm::isLearned, change.isLearned);
    row->set(DictionaryTerm::isEnabled, change.isEnabled);
    row->set(DictionaryTerm::allowsFuzzyMatch, change.allowsFuzzyMatch);
    row->set(DictionaryTerm::modifiedAt, date);
    if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    // Only the star flag is logged, not the term.
    platform::Logger("Personalization").info("dictionary term saved starred=%{bool,public}d", change.isStarred);
    co_return row->get(DictionaryTerm::identifier);
}

PersonalizationStore::Result<void> PersonalizationStore::deleteDictionaryTerm(Uuid identifier) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto row = fetchDictionaryTerm(**context, identifier);
    // A failed lookup and a missing term are different errors: the first is passed on, the second
    // becomes notFound.
    if (!row) co_return tl::unexpected(row.error());
    if (!*row) co_return tl::unexpected(AnyError(StoreError::notFound(StoreError::Entity::dictionaryTerm)));
    (*context)->remove(*row);
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return tl::expected<void, AnyError>();
}

// Adds one use to each listed term. Identifiers without a stored term are ignored, and the
// modification date stays as it is, since a use is not an edit.
PersonalizationStore::Result<void> PersonalizationStore::recordDictionaryTermUse(std::vector<Uuid> identifiers) {
    co_await hop(executor());
    // With nothing to count, the method succeeds without opening the context or saving.
    if (identifiers.empty()) co_return tl::expected<void, AnyError>();
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    // The set folds repeats, so a term counts once per call however often it was used: A, A, B
    // adds one to A and one to B. It also makes each lookup in the loop constant time on average.
    const std::unordered_set<Uuid> used(identifiers.begin(), identifiers.end());
    auto rows = (*context)->fetch<DictionaryTerm>();
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    for (const auto& row : *rows)
        if (used.contains(row->get(DictionaryTerm::identifier)))
            row->modify(DictionaryTerm::usageCount, [](std::int64_t& n) { ++n; });
    // One save covers all the counters raised in the loop.
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return tl::expected<void, AnyError>();
}

// --- Snippets ---

PersonalizationStore::Result<std::vector<SnippetRecord>> PersonalizationStore::snippets() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    FetchDescriptor<Snippet> descriptor;
    // Creation order, as for the dictionary terms.
    descriptor.sortBy.emplace_back(Snippet::createdAt);
    auto rows = (*context)->fetch(descriptor);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    std::vector<SnippetRecord> records;
    for (const auto& row : *rows) records.push_back(PersonalRecordMapping::record(*row));
    co_return records;
}

// Follows the same steps as saveDictionaryTerm, with the trigger in place of the term. The strings
// are taken by value so that they outlive the suspension at the hop.
PersonalizationStore::Result<Uuid> PersonalizationStore::saveSnippet(std::optional<Uuid> identifier,
                                                                     std::string trigger, std::string expansion,
                                                                     bool isEnabled, Date date) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    ModelContext& c = **context;
    std::shared_ptr<Snippet> row;
    if (identifier)
        if (auto found = fetchSnippet(c, *identifier)) row = *found;
    auto existing = clashingEntry(c);
    if (!existing) co_return tl::unexpected(existing.error());
    // The trigger as stored now, needed by the validation to recognise the snippet being edited.
    // Once the setters have run, the old trigger is gone.
    const std::optional<std::string> editing = row ? std::optional<std::string>(row->get(Snippet::trigger)) : std::nullopt;
    // Trigger and expansion are validated together, each with its own maximum length.
    if (auto problem = TriggerNamespace::validateTrigger(
            trigger, expansion, *existing, editing, static_cast<std::size_t>(SchemaLimits::maxTriggerLength),
            static_cast<std::size_t>(SchemaLimits::maxExpansionLength)))
        co_return tl::unexpected(AnyError(StoreError::namespaceProblem(*problem)));
    // Reached only after validation has passed, so a refused snippet is never inserted.
    if (!row) {
        row = std::make_shared<Snippet>(identifier.value_or(Uuid::random()), "", "", date);
        c.insert(row);
    }
    row->set(Snippet::trigger, trigger);
    row->set(Snippet::expansion, expansion);
    row->set(Snippet::isEnabled, isEnabled);
    row->set(Snippet::modifiedAt, date);
    if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    // The log gives the length of the expansion in characters, not its content.
    platform::Logger("Personalization").info("snippet saved length=%{public}ld",
                                             static_cast<std::int64_t>(characterCount(expansion)));
    co_return row->get(Snippet::identifier);
}

PersonalizationStore::Result<void> PersonalizationStore::deleteSnippet(Uuid identifier) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto row = fetchSnippet(**context, identifier);
    if (!row) co_return tl::unexpected(row.error());
    // Deleting an unknown snippet is an error, so a caller that repeats a deletion gets notFound
    // the second time.
    if (!*row) co_return tl::unexpected(AnyError(StoreError::notFound(StoreError::Entity::snippet)));
    (*context)->remove(*row);
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return tl::expected<void, AnyError>();
}

// Counts in the same way as recordDictionaryTermUse: once per snippet and call, with unknown
// identifiers ignored.
PersonalizationStore::Result<void> PersonalizationStore::recordSnippetUse(std::vector<Uuid> identifiers) {
    co_await hop(executor());
    if (identifiers.empty()) co_return tl::expected<void, AnyError>();
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    const std::unordered_set<Uuid> used(identifiers.begin(), identifiers.end());
    auto rows = (*context)->fetch<Snippet>();
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    for (const auto& row : *rows)
        if (used.contains(row->get(Snippet::identifier))) row->modify(Snippet::usageCount, [](std::int64_t& n) { ++n; });
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return tl::expected<void, AnyError>();
}

// --- For the text pipeline ---

PersonalizationStore::Result<std::vector<ReplacementRule>> PersonalizationStore::replacementRules() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    // Most used first: terms used 3, 7 and 0 times come out as 7, 3, 0. Terms with equal counts
    // have no defined order between them.
    FetchDescriptor<DictionaryTerm> byUse;
    byUse.sortBy.emplace_back(DictionaryTerm::usageCount, SortOrder::reverse);
    auto terms = (*context)->fetch(byUse);
    if (!terms) co_return tl::unexpected(AnyError(terms.error()));
    std::vector<ReplacementRule> rules;
    for (const auto& term : *terms) {
        // Disabled terms are left out here, so the pipeline does not have to check for them. An
        // empty term is skipped too, because it would give a rule with nothing to look for.
        if (!term->get(DictionaryTerm::isEnabled) || term->get(DictionaryTerm::term).empty()) continue;
        rules.push_back(ReplacementRule{term->get(DictionaryTerm::identifier), term->get(DictionaryTerm::term),
                                        term->writtenForm(), true, term->get(DictionaryTerm::allowsFuzzyMatch)});
    }
    // The state is filtered in the fetch, by its stored raw string, so rules in other states are
    // not loaded. No order is requested for learned rules.
    FetchDescriptor<LearnedRule> active;
    active.predicate = LearnedRule::stateRawValue == std::string(rawValue(LearnedRuleState::active));
    auto learned = (*context)->fetch(active);
    if (!learned) co_return tl::unexpected(AnyError(learned.error()));
    for (const auto& rule : *learned) {
        if (rule->get(LearnedRule::beforeText).empty()) continue;
        // Learned rules get false where a term passes its own fuzzy-match setting, so they are
        // never matched loosely.
        rules.push_back(ReplacementRule{rule->get(LearnedRule::identifier), rule->get(LearnedRule::beforeText),
                                        rule->get(LearnedRule::afterText), true, false});
    }
    co_return rules;
}

PersonalizationStore::Result<std::vector<SnippetDefinition>> PersonalizationStore::snippetDefinitions() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto rows = (*context)->fetch<Snippet>();
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    std::vector<SnippetDefinition> definitions;
    // Keeps only enabled snippets that have a trigger. An empty expansion does not exclude a
    // snippet, and the order is whatever the fetch returns.
    for (const auto& row : *rows) {
        if (!row->get(Snippet::isEnabled) || row->get(Snippet::trigger).empty()) continue;
        definitions.push_back(
            SnippetDefinition{row->get(Snippet::identifier), row->get(Snippet::trigger), row->get(Snippet::expansion), true});
    }
    co_return definitions;
}

} // namespace quillotte
