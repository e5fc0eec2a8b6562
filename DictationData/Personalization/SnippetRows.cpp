/*
 * Reads and writes Snippet rows through the ModelContext handed to each call, keeping no state
 * between calls. Saving looks up the row, gathers the stored terms and triggers, validates, and
 * only then changes or inserts a row, so a refused trigger leaves the context untouched. Lookup,
 * deletion and use counting go through the templates shared with other models.
 */
#include "DictationData/Personalization/SnippetRows.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Snippet.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Personalization/RowWithIdentifier.h"
#include "DictationData/Personalization/TriggerNamespaceEntries.h"
#include "DictationData/Records/StoreError.h"
#include "DictationData/Store/SchemaLimits.h"

#include "DictationCore/Text/Graphemes.h"

#include "Platform/Log/Logger.h"

namespace quillotte {

// Rows are copied into records, so callers never hold a live model row; an empty store gives an
// empty vector.
tl::expected<std::vector<SnippetRecord>, AnyError> SnippetRows::all(ModelContext& context) {
    FetchDescriptor<Snippet> descriptor;
    descriptor.sortBy.emplace_back(Snippet::createdAt);
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    std::vector<SnippetRecord> records;
    for (const auto& row : *rows) records.push_back(PersonalRecordMapping::record(*row));
    return records;
}

tl::expected<std::shared_ptr<Snippet>, AnyError> SnippetRows::fetchSnippet(ModelContext& context,
                                                                           const Uuid& identifier) {
    return rowWithIdentifier<Snippet>(context, identifier);
}

// Edits the row that has the identifier, or inserts one when there is none. A given identifier
// without a row becomes the new row's own, and without an identifier a random one is drawn; the
// returned Uuid is the row's in each case.
tl::expected<Uuid, AnyError> SnippetRows::save(ModelContext& context, const std::optional<Uuid>& identifier,
                                               const std::string& trigger, const std::string& expansion, bool isEnabled,
                                               Date date) {
    std::shared_ptr<Snippet> row;
    if (identifier)
        if (auto found = fetchSnippet(context, *identifier)) row = *found;
    auto existing = TriggerNamespaceEntries::clashingEntry(context);
    if (!existing) return tl::unexpected(existing.error());
    // The stored triggers include the edited row's own, so its present value is handed to
    // validation beside them. It has to be read before the row is set below; for a new row it is
    // none.
    const std::optional<std::string> editing =
        row ? std::optional<std::string>(row->get(Snippet::trigger)) : std::nullopt;
    if (auto problem = TriggerNamespace::validateTrigger(trigger, expansion, *existing, editing,
                                                         static_cast<std::size_t>(SchemaLimits::maxTriggerLength),
                                                         static_cast<std::size_t>(SchemaLimits::maxExpansionLength)))
        return tl::unexpected(AnyError(StoreError::namespaceProblem(*problem)));
    if (!row) {
        // The empty texts are placeholders: new and edited rows both get their values from the set
        // calls below. Those leave createdAt alone, so an edit keeps the snippet's place in all().
        row = std::make_shared<Snippet>(identifier.value_or(Uuid::random()), "", "", date);
        context.insert(row);
    }
    row->set(Snippet::trigger, trigger);
    row->set(Snippet::expansion, expansion);
    row->set(Snippet::isEnabled, isEnabled);
    row->set(Snippet::modifiedAt, date);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    // Logs the expansion's length in characters, not its text.
    platform::Logger("Personalization")
        .info("snippet saved length=%{public}ld", static_cast<std::int64_t>(characterCount(expansion)));
    return row->get(Snippet::identifier);
}

tl::expected<void, AnyError> SnippetRows::remove(ModelContext& context, const Uuid& identifier) {
    return deleteByIdentifier(context, fetchSnippet(context, identifier));
}

// Listing A, A, B adds one use to A and one to B; an identifier without a row is passed over.
tl::expected<void, AnyError> SnippetRows::recordUse(ModelContext& context, const std::vector<Uuid>& identifiers) {
    return recordRowUse<Snippet>(context, identifiers);
}

tl::expected<std::vector<SnippetDefinition>, AnyError> SnippetRows::definitions(ModelContext& context) {
    auto rows = context.fetch<Snippet>();
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    std::vector<SnippetDefinition> definitions;
    for (const auto& row : *rows) {
        // Disabled rows are dropped here, which is why each definition below can be given a plain
        // true.
        if (!row->get(Snippet::isEnabled) || row->get(Snippet::trigger).empty()) continue;
        definitions.push_back(SnippetDefinition{row->get(Snippet::identifier), row->get(Snippet::trigger),
                                                row->get(Snippet::expansion), true});
    }
    return definitions;
}

} // namespace quillotte
