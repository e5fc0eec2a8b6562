#include "DictationData/History/HistoryImport.h"

#include "DictationData/History/DictationRecordMapping.h"
#include "DictationData/History/DictationRows.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

namespace quillotte {

namespace {

// What a dictation can hold: no duration or count beyond a day's worth of
// milliseconds, no negative hold, speech or count, a finite speed, and
// texts that are UTF-8 without a NUL. Beyond that a row of an edited
// export would overflow the sums built on it (the day totals). The stage
// timings are only bounded: they are measured apart, and a row this store
// wrote comes back as it was.
std::optional<std::string> refusalOf(const DictationRecord& r) {
    constexpr std::int64_t most = ImportedDictation::longestDurationMilliseconds;
    // clang-format off
    const std::pair<std::string_view, const std::string*> texts[] = {
        {"dayKey", &r.dayKey}, {"timeZoneIdentifier", &r.timeZoneIdentifier}, {"rawTranscript", &r.rawTranscript},
        {"cleanedText", &r.cleanedText}, {"insertedText", &r.insertedText}, {"finalText", &r.finalText},
        {"targetBundleIdentifier", &r.targetBundleIdentifier}, {"appCategory", &r.appCategory},
        {"speechEngineIdentifier", &r.speechEngineIdentifier}, {"speechModelBuild", &r.speechModelBuild},
        {"cleanupEngineIdentifier", &r.cleanupEngineIdentifier}, {"cleanupModelBuild", &r.cleanupModelBuild},
        {"insertionStrategy", &r.insertionStrategy}, {"rejectionReason", &r.rejectionReason},
        {"sourceDeviceName", &r.sourceDeviceName}};
    const std::pair<std::string_view, std::int64_t> counts[] = {
        {"holdDurationMilliseconds", r.holdDurationMilliseconds}, {"speechDurationMilliseconds", r.speechDurationMilliseconds},
        {"insertedWordCount", r.insertedWordCount}, {"wordsCorrectedCount", r.wordsCorrectedCount},
        {"dictionaryFixCount", r.dictionaryFixCount}};
    const std::pair<std::string_view, std::int64_t> timings[] = {
        {"transcriptionMilliseconds", r.transcriptionMilliseconds}, {"cleanupMilliseconds", r.cleanupMilliseconds},
        {"insertionMilliseconds", r.insertionMilliseconds}};
    // clang-format on
    for (const auto& [key, text] : texts)
        if (auto why = ImportedDictation::unholdableText(*text)) return fmt::format("its {} {}", key, *why);
    for (const auto& [key, n] : counts)
        if (auto why = ImportedDictation::unholdableCount(key, n)) return why;
    for (const auto& [key, n] : timings)
        if (n < -most || n > most) return fmt::format("its {} is more than a dictation can hold", key);
    if (!std::isfinite(r.wordsPerMinute) || r.wordsPerMinute < 0)
        return std::string("its wordsPerMinute is not a speed a dictation can have");
    if (!std::isfinite(r.createdAt.secondsSinceReferenceDate)) return std::string("its createdAt is not a date");
    return std::nullopt;
}

// A number in a row past what 64 bits hold, which no field of a dictation
// can take: the row is refused, not the file.
std::optional<std::string> outOfRange(std::string_view key, const nlohmann::ordered_json& value) {
    constexpr double limit = 9.2233720368547758e18;
    const bool tooLarge =
        (value.is_number_unsigned() &&
         value.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) ||
        (value.is_number_float() && (!std::isfinite(value.get<double>()) || std::fabs(value.get<double>()) >= limit));
    if (!tooLarge) return std::nullopt;
    return fmt::format("its {} is more than a dictation can hold", key);
}

} // namespace

tl::expected<std::vector<HistoryImport::ExportedRow>, StoreError> HistoryImport::readExported(std::string_view bytes) {
    const std::string marked = ImportedDictation::markingUnholdableText(bytes);
    auto array = nlohmann::ordered_json::parse(marked.begin(), marked.end(), nullptr, false);
    if (array.is_discarded() || !array.is_array()) return tl::unexpected(StoreError::importFailed());
    std::vector<ExportedRow> rows;
    rows.reserve(array.size());
    for (auto& object : array) {
        if (!object.is_object()) return tl::unexpected(StoreError::importFailed());
        std::optional<std::string> refusal;
        for (auto& [key, value] : object.items()) {
            if (auto why = outOfRange(key, value)) {
                if (!refusal) refusal = std::move(why);
                value = 0;
            }
        }
        auto record = DictationRecord::decoded(object, RecordDateCoding::iso8601);
        if (!record) return tl::unexpected(StoreError::importFailed());
        if (!refusal) refusal = refusalOf(*record);
        rows.push_back(ExportedRow{std::move(*record), std::move(refusal)});
    }
    return rows;
}

tl::expected<void, AnyError> HistoryImport::importRows(ModelContext& context,
                                                       const std::vector<ImportedDictation>& rows, const TimeZone& zone,
                                                       HistoryImportReport& report,
                                                       std::vector<std::string>& refusals) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ImportedDictation& row = rows[i];
        if (auto why = row.refusal()) {
            ++report.refused;
            refusals.push_back(fmt::format("row {}: {}", i + 1, *why));
            continue;
        }
        FetchDescriptor<Dictation> stored;
        stored.predicate = Dictation::identifier == row.identifier;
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

tl::expected<void, AnyError> HistoryImport::restoreExported(ModelContext& context, const std::vector<ExportedRow>& rows,
                                                            std::int64_t pageSize, HistoryImportReport& report,
                                                            std::vector<std::string>& refusals) {
    std::int64_t pending = 0;
    auto saveBatch = [&]() -> tl::expected<void, AnyError> {
        if (pending == 0) return {};
        if (auto saved = context.save(); !saved) {
            context.rollback();
            return tl::unexpected(AnyError(saved.error()));
        }
        report.imported += pending;
        pending = 0;
        return {};
    };
    std::set<Uuid> seen;
    tl::expected<void, AnyError> outcome;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DictationRecord& record = rows[i].record;
        if (rows[i].refusal) {
            ++report.refused;
            refusals.push_back(fmt::format("row {}: {}", i + 1, *rows[i].refusal));
            continue;
        }
        FetchDescriptor<Dictation> stored;
        stored.predicate = Dictation::identifier == record.identifier;
        stored.fetchLimit = 1;
        auto found = context.fetchCount(stored);
        if (!found) {
            outcome = tl::unexpected(AnyError(found.error()));
            break;
        }
        if (*found > 0 || !seen.insert(record.identifier).second) {
            ++report.skipped;
            continue;
        }
        context.insert(DictationRecordMapping::row(record));
        if (++pending == pageSize && !(outcome = saveBatch())) break;
    }
    if (outcome) outcome = saveBatch();
    return outcome;
}

} // namespace quillotte
