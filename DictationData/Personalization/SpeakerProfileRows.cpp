/*
 * Keeps the speaker profile down to one row. Reading sorts by generation date, returns the first
 * row and deletes the rest; writing removes what is stored and inserts a fresh row. The length
 * check is a separate call that replace() does not repeat, so a caller runs refusal() first.
 */
#include "DictationData/Personalization/SpeakerProfileRows.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/SpeakerProfile.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Records/StoreError.h"
#include "DictationData/Store/SchemaLimits.h"

#include "DictationCore/Text/Graphemes.h"

#include "Platform/Log/Logger.h"

namespace quillotte {

tl::expected<std::optional<SpeakerProfileRecord>, AnyError> SpeakerProfileRows::newest(ModelContext& context) {
    FetchDescriptor<SpeakerProfile> newestFirst;
    // The order decides which row survives: index 0 is kept and returned, the others are deleted.
    newestFirst.sortBy.emplace_back(SpeakerProfile::generatedAt, SortOrder::reverse);
    auto rows = context.fetch(newestFirst);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    if (rows->empty()) return std::optional<SpeakerProfileRecord>();
    // With three rows, indexes 1 and 2 go and one save covers both. With a single row nothing is
    // written, so an ordinary read does not save.
    if (rows->size() > 1) {
        // Profiles saved on two devices meet through sync: the newest stays.
        for (std::size_t i = 1; i < rows->size(); ++i) context.remove((*rows)[i]);
        if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    }
    return std::optional<SpeakerProfileRecord>(PersonalRecordMapping::record(*rows->front()));
}

std::optional<AnyError> SpeakerProfileRows::refusal(const SpeakerProfileBlock& block) {
    // Counts characters rather than bytes, and the limit itself still passes: 1200 characters are
    // accepted, 1201 refused.
    if (static_cast<std::int64_t>(characterCount(block.text)) > SchemaLimits::maxSpeakerProfileLength)
        return AnyError(StoreError::tooLong("speaker profile", SchemaLimits::maxSpeakerProfileLength));
    return std::nullopt;
}

tl::expected<SpeakerProfileRecord, AnyError> SpeakerProfileRows::replace(ModelContext& context,
                                                                         const SpeakerProfileBlock& block,
                                                                         const std::string& deviceName, Date date) {
    // Removal comes before the insert, since removeAll() takes each SpeakerProfile row and would
    // otherwise take the new one too.
    if (auto removed = context.removeAll<SpeakerProfile>(); !removed) return tl::unexpected(AnyError(removed.error()));
    auto row = std::make_shared<SpeakerProfile>(Uuid::random(), date);
    row->set(SpeakerProfile::text, block.text);
    row->set(SpeakerProfile::sourceSessionCount, block.sessionCount);
    row->set(SpeakerProfile::sourceCorrectionCount, block.correctionCount);
    row->set(SpeakerProfile::estimatedTokens, block.estimatedTokens);
    row->set(SpeakerProfile::sourceDeviceName, deviceName);
    context.insert(row);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    platform::Logger("Personalization").info("speaker profile saved tokens=%{public}ld", block.estimatedTokens);
    return PersonalRecordMapping::record(*row);
}

} // namespace quillotte
