/*
 * Turns each imported row into a draft and hands it to DictationRows::record, one at a time and in
 * order. A row ends up refused, skipped or imported, and only a store error stops the loop. The
 * counts are added to the caller's report as rows are settled, so after an error they cover the
 * rows before the failing one.
 */
#include "DictationData/History/HistoryImport.h"

#include "DictationData/History/DictationRows.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"

#include <fmt/format.h>

#include <cstdint>

namespace quillotte {

tl::expected<void, AnyError> HistoryImport::importRows(ModelContext& context,
                                                       const std::vector<ImportedDictation>& rows, const TimeZone& zone,
                                                       HistoryImportReport& report,
                                                       std::vector<std::string>& refusals) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ImportedDictation& row = rows[i];
        // Checked before the store is asked, so an unusable row counts as refused even when its
        // identifier is already stored. Rows are named from one: index 2 is "row 3".
        if (auto why = row.refusal()) {
            ++report.refused;
            refusals.push_back(fmt::format("row {}: {}", i + 1, *why));
            continue;
        }
        FetchDescriptor<Dictation> stored;
        stored.predicate = Dictation::identifier == row.identifier;
        // Only whether one exists matters, so the count may stop at the first.
        stored.fetchLimit = 1;
        auto found = context.fetchCount(stored);
        if (!found) {
            return tl::unexpected(AnyError(found.error()));
        }
        if (*found > 0) {
            ++report.skipped;
            continue;
        }
        DictationDraft draft;
        draft.identifier = row.identifier;
        draft.createdAt = row.createdAt;
        draft.timeZone = zone;
        draft.rawTranscript = row.rawTranscript;
        draft.cleanedText = row.cleanedText;
        draft.insertedText = row.insertedText;
        draft.targetBundleIdentifier = row.targetBundleIdentifier;
        draft.holdDuration = milliseconds(row.holdDurationMilliseconds);
        draft.speechDuration = milliseconds(row.speechDurationMilliseconds);
        // The row's one source stands for both engines; the fixed "imported" fills the builds and
        // the strategy.
        draft.speechEngineIdentifier = row.source;
        draft.speechModelBuild = "imported";
        draft.cleanupEngineIdentifier = row.source;
        draft.cleanupModelBuild = "imported";
        draft.insertionStrategy = "imported";
        if (auto recorded = DictationRows::record(context, draft); !recorded) return tl::unexpected(recorded.error());
        ++report.imported;
    }
    return {};
}

} // namespace quillotte
