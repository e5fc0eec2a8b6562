/*
 * Selects dictations, removes or blanks them together with the audio clips that carry their
 * identifiers, and saves once at the end. The clip helper only marks removals in the context, so
 * whoever calls it must save. Each step returns its error at once, before the save, so changes
 * already made in the context are then still unsaved.
 */
#include "DictationData/History/HistoryPurge.h"

#include "DictationData/History/DictationRows.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Models/LocalAudioClip.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Calendar/Calendar.h"

#include "Platform/Log/Logger.h"

#include <string>
#include <unordered_set>

namespace quillotte {

// Reads every clip and matches owners in memory, so the cost grows with all clips stored, not with
// those wanted. Returns clips, not dictations: two clips of one dictation count as 2. A clip
// without an owner is kept.
tl::expected<std::int64_t, AnyError> HistoryPurge::deleteAudioClip(ModelContext& context,
                                                                   const std::vector<Uuid>& identifiers) {
    if (identifiers.empty()) return std::int64_t{0};
    const std::unordered_set<Uuid> wanted(identifiers.begin(), identifiers.end());
    auto clips = context.fetch(FetchDescriptor<LocalAudioClip>());
    if (!clips) return tl::unexpected(AnyError(clips.error()));
    std::int64_t deleted = 0;
    for (const auto& clip : *clips) {
        const auto owner = clip->get(LocalAudioClip::dictationIdentifier);
        if (!owner || !wanted.contains(*owner)) continue;
        context.remove(clip);
        ++deleted;
    }
    return deleted;
}

tl::expected<PurgeReport, AnyError> HistoryPurge::applyRetention(ModelContext& c, RetentionPreset preset, Date now,
                                                                 const TimeZone& zone) {
    PurgeReport report;
    if (preset == RetentionPreset::forever) return report;
    FetchDescriptor<Dictation> selection;
    // The qualified name is needed: the new variable `days` already hides the function in its own
    // initializer. A preset without a day count sets no predicate, which selects every dictation.
    if (auto days = quillotte::days(preset)) {
        const auto cutoff = Calendar::gregorian(zone).addingDays(-*days, now);
        if (!cutoff) return report;
        // Strictly earlier, so a dictation created exactly at the cutoff stays.
        selection.predicate = Dictation::createdAt < *cutoff;
    }
    auto rows = c.fetch(selection);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    std::vector<Uuid> identifiers;
    identifiers.reserve(rows->size());
    for (const auto& row : *rows) identifiers.push_back(row->get(Dictation::identifier));

    if (preset == RetentionPreset::statsOnly) {
        for (const auto& row : *rows) {
            const bool hasText = !row->get(Dictation::rawTranscript).empty() ||
                                 !row->get(Dictation::cleanedText).empty() ||
                                 !row->get(Dictation::insertedText).empty() || !row->get(Dictation::finalText).empty();
            // Rows already blank are passed over, so a repeated run does not count or write them
            // again.
            if (!hasText) continue;
            row->set(Dictation::rawTranscript, std::string());
            row->set(Dictation::cleanedText, std::string());
            row->set(Dictation::insertedText, std::string());
            row->set(Dictation::finalText, std::string());
            ++report.clearedTextRecords;
        }
        // Takes the clips of every selected row, including those whose texts were blank before.
        auto clips = deleteAudioClip(c, identifiers);
        if (!clips) return tl::unexpected(clips.error());
        report.deletedAudioClips = *clips;
    } else {
        // Clips come before the rows, so a failed clip fetch returns before any dictation is
        // marked for removal.
        auto clips = deleteAudioClip(c, identifiers);
        if (!clips) return tl::unexpected(clips.error());
        report.deletedAudioClips = *clips;
        for (const auto& row : *rows) c.remove(row);
        report.deletedRecords = static_cast<std::int64_t>(rows->size());
    }
    // An empty report ends here, without a save or a log line.
    if (report.isEmpty()) return report;
    if (auto saved = c.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    platform::Logger("History").notice(
        "purge preset=%{public}s deleted=%{public}ld cleared=%{public}ld clips=%{public}ld", rawValue(preset),
        report.deletedRecords, report.clearedTextRecords, report.deletedAudioClips);
    return report;
}

tl::expected<void, AnyError> HistoryPurge::deleteDictation(ModelContext& c, const Uuid& identifier) {
    auto row = DictationRows::fetchDictation(c, identifier);
    if (!row) return tl::unexpected(row.error());
    // The fetch worked but found no row, which is kept apart from a failed fetch above.
    if (!*row) return tl::unexpected(AnyError(StoreError::notFound()));
    auto clips = deleteAudioClip(c, {identifier});
    if (!clips) return tl::unexpected(clips.error());
    c.remove(*row);
    if (auto saved = c.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return tl::expected<void, AnyError>();
}

tl::expected<void, AnyError> HistoryPurge::deleteAll(ModelContext& c) {
    if (auto removed = c.removeAll<Dictation>(); !removed) return tl::unexpected(AnyError(removed.error()));
    // Removes clips by type rather than by owner, so those without a dictation go too.
    if (auto removed = c.removeAll<LocalAudioClip>(); !removed) return tl::unexpected(AnyError(removed.error()));
    if (auto saved = c.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return tl::expected<void, AnyError>();
}

} // namespace quillotte
