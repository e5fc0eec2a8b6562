/*
 * Keeps the dictionary terms and turns the enabled ones into replacement rules. A save first
 * checks the term against the entries it shares a namespace with, and only then inserts or updates
 * a row. Editing, deleting and counting uses go by identifier, while the replacement rules are
 * built from the stored rows on each call. Nothing is cached between calls, so a saved change
 * shows in the next list of rules.
 */
#include "DictationData/Personalization/DictionaryTermRows.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/DictionaryTerm.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Personalization/RowWithIdentifier.h"
#include "DictationData/Personalization/TriggerNamespaceEntries.h"
#include "DictationData/Records/StoreError.h"
#include "DictationData/Store/SchemaLimits.h"

#include "Platform/Log/Logger.h"

namespace quillotte {

tl::expected<std::vector<DictionaryTermRecord>, AnyError> DictionaryTermRows::all(ModelContext& context) {
    FetchDescriptor<DictionaryTerm> descriptor;
    descriptor.sortBy.emplace_back(DictionaryTerm::createdAt);
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    std::vector<DictionaryTermRecord> records;
    for (const auto& row : *rows) records.push_back(PersonalRecordMapping::record(*row));
    return records;
}

tl::expected<std::shared_ptr<DictionaryTerm>, AnyError>
DictionaryTermRows::fetchDictionaryTerm(ModelContext& context, const Uuid& identifier) {
    return rowWithIdentifier<DictionaryTerm>(context, identifier);
}

// The namespace check comes before any insertion or assignment, so a refused term leaves the
// context unchanged. The text is checked and stored as given, without trimming here.
tl::expected<Uuid, AnyError> DictionaryTermRows::save(ModelContext& context, const DictionaryTermChange& change,
                                                      Date date) {
    std::shared_ptr<DictionaryTerm> row;
    // If the lookup fails or finds nothing, the row stays null and the term is saved as a new one
    // under the identifier it was given.
    if (change.identifier)
        if (auto found = fetchDictionaryTerm(context, *change.identifier)) row = *found;
    auto existing = TriggerNamespaceEntries::clashingEntry(context);
    if (!existing) return tl::unexpected(existing.error());
    // This is the term as stored now, before the change is applied. It tells the check which
    // existing entry is the one being edited; for a new term there is none.
    const std::optional<std::string> editing =
        row ? std::optional<std::string>(row->get(DictionaryTerm::term)) : std::nullopt;
    if (auto problem = TriggerNamespace::validateTerm(change.term, *existing, editing,
                                                      static_cast<std::size_t>(SchemaLimits::maxTermLength)))
        return tl::unexpected(AnyError(StoreError::namespaceProblem(*problem)));
    if (!row) {
        // The empty strings are placeholders. Identifier and creation date are fixed here, and the
        // assignments below fill in the rest for new and existing rows alike.
        row = std::make_shared<DictionaryTerm>(change.identifier.value_or(Uuid::random()), "", "", date);
        context.insert(row);
    }
    // The whole change is written, not just the fields that differ. A caller editing a term must
    // fill in each field, because one left at its default replaces the stored value: isStarred,
    // for example, would fall back to false.
    row->set(DictionaryTerm::term, change.term);
    row->set(DictionaryTerm::replacement, change.replacement);
    row->set(DictionaryTerm::pronunciation, change.pronunciation);
    row->set(DictionaryTerm::isStarred, change.isStarred);
    row->set(DictionaryTerm::isLearned, change.isLearned);
    row->set(DictionaryTerm::isEnabled, change.isEnabled);
    row->set(DictionaryTerm::allowsFuzzyMatch, change.allowsFuzzyMatch);
    row->set(DictionaryTerm::modifiedAt, date);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    platform::Logger("Personalization").info("dictionary term saved starred=%{bool,public}d", change.isStarred);
    return row->get(DictionaryTerm::identifier);
}

// A lookup error travels inside the argument, so deleteByIdentifier receives the failure as well
// as the row.
tl::expected<void, AnyError> DictionaryTermRows::remove(ModelContext& context, const Uuid& identifier) {
    return deleteByIdentifier(context, fetchDictionaryTerm(context, identifier));
}

tl::expected<void, AnyError> DictionaryTermRows::recordUse(ModelContext& context,
                                                           const std::vector<Uuid>& identifiers) {
    return recordRowUse<DictionaryTerm>(context, identifiers);
}

// The fetch does the sorting and the loop only drops rows, so the rules keep the order by use.
// Terms used 9, 5 and 2 times, with the second disabled, give the rules for 9 and then 2.
tl::expected<std::vector<ReplacementRule>, AnyError> DictionaryTermRows::replacementRules(ModelContext& context) {
    FetchDescriptor<DictionaryTerm> byUse;
    byUse.sortBy.emplace_back(DictionaryTerm::usageCount, SortOrder::reverse);
    auto terms = context.fetch(byUse);
    if (!terms) return tl::unexpected(AnyError(terms.error()));
    std::vector<ReplacementRule> rules;
    for (const auto& term : *terms) {
        // Empty terms are skipped even when enabled, since a rule made from one would have no text
        // to look for.
        if (!term->get(DictionaryTerm::isEnabled) || term->get(DictionaryTerm::term).empty()) continue;
        // The rule carries the term's own identifier, so a replacement can be traced back to its
        // row, for instance to pass to recordUse.
        rules.push_back(ReplacementRule{term->get(DictionaryTerm::identifier), term->get(DictionaryTerm::term),
                                        term->writtenForm(), true, term->get(DictionaryTerm::allowsFuzzyMatch)});
    }
    return rules;
}

} // namespace quillotte
