#include "DictationData/History/HistoryStore.h"

#include "DictationData/History/HistorySql.h"
#include "DictationData/Models/Dictation.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include "Platform/Log/Logger.h"

namespace quillotte {

HistoryStore::HistoryStore(std::shared_ptr<ModelContainer> container, SerialExecutor& executor, const WallClock& clock,
                           std::function<TimeZone()> currentTimeZone)
    : ModelActor(std::move(container), executor), clock_(clock), currentTimeZone_(std::move(currentTimeZone)) {}

HistoryStore::~HistoryStore() = default;

Date HistoryStore::now() const {
    return Date::fromUnixSeconds(std::chrono::duration<double>(clock_.now().time_since_epoch()).count());
}

tl::expected<ModelContext*, AnyError> HistoryStore::workingContext() {
    auto made = context();
    if (!made) return tl::unexpected(AnyError(made.error()));
    return *made;
}

tl::expected<HistorySql*, AnyError> HistoryStore::sql() {
    if (!sql_ && container()->isRepairing())
        return tl::unexpected(
            AnyError(ModelError{ModelError::Kind::storeUnavailable, {}, 0, "The store is being repaired"}));
    if (!sql_) {
        auto opened = HistorySql::open(*container());
        if (!opened) return tl::unexpected(AnyError(opened.error()));
        sql_ = std::move(*opened);
    }
    return sql_.get();
}

void HistoryStore::releaseConnections() {
    sql_.reset();
    ModelActor::releaseConnections();
}

void HistoryStore::refreshSearchIndex() {
    auto connection = sql();
    if (!connection) return;
    if (auto done = (*connection)->refreshIndex(); !done)
        platform::Logger("History").error("could not update the word index, code %{public}ld", errorCode(done.error()));
}

tl::expected<std::shared_ptr<Dictation>, AnyError> HistoryStore::fetchDictation(ModelContext& context,
                                                                                const Uuid& identifier) {
    FetchDescriptor<Dictation> descriptor;
    descriptor.predicate = Dictation::identifier == identifier;
    descriptor.fetchLimit = 1;
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    if (rows->empty()) return std::shared_ptr<Dictation>();
    return rows->front();
}

tl::expected<Uuid, AnyError> HistoryStore::record(ModelContext& context, const DictationDraft& draft) {
    auto row = insertRow(context, draft);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    logWritten(*row);
    return row->get(Dictation::identifier);
}

void HistoryStore::logWritten(const Dictation& row) {
    platform::Logger("History").info(
        "wrote dictation words=%{public}ld wpm=%{public}ld engine=%{public}s fallback=%{bool,public}d",
        row.get(Dictation::insertedWordCount), static_cast<std::int64_t>(row.get(Dictation::wordsPerMinute)),
        row.get(Dictation::speechEngineIdentifier), row.get(Dictation::wasRawFallback));
}

std::shared_ptr<Dictation> HistoryStore::insertRow(ModelContext& context, const DictationDraft& draft) {
    const Calendar calendar = Calendar::gregorian(draft.timeZone);
    const std::string dayKey = DayKey::make(draft.createdAt, draft.timeZone, calendar).isoString();
    auto row = std::make_shared<Dictation>(draft.identifier, draft.createdAt, dayKey, draft.timeZone.identifier());
    row->set(Dictation::rawTranscript, draft.rawTranscript);
    row->set(Dictation::cleanedText, draft.cleanedText);
    row->set(Dictation::insertedText, draft.insertedText);
    row->set(Dictation::targetBundleIdentifier, draft.targetBundleIdentifier);
    row->set(Dictation::appCategory, draft.appCategory);
    row->set(Dictation::holdDurationMilliseconds, wholeMilliseconds(draft.holdDuration));
    row->set(Dictation::speechDurationMilliseconds,
             draft.speechDuration ? wholeMilliseconds(*draft.speechDuration) : std::int64_t{0});
    row->set(Dictation::transcriptionMilliseconds, wholeMilliseconds(draft.transcriptionDuration));
    row->set(Dictation::cleanupMilliseconds, wholeMilliseconds(draft.cleanupDuration));
    row->set(Dictation::insertionMilliseconds, wholeMilliseconds(draft.insertionDuration));
    row->set(Dictation::speechEngineIdentifier, draft.speechEngineIdentifier);
    row->set(Dictation::speechModelBuild, draft.speechModelBuild);
    row->set(Dictation::cleanupEngineIdentifier, draft.cleanupEngineIdentifier);
    row->set(Dictation::cleanupModelBuild, draft.cleanupModelBuild);
    row->set(Dictation::insertionStrategy, draft.insertionStrategy);
    row->set(Dictation::wasRawFallback, draft.wasRawFallback);
    row->set(Dictation::rejectionReason, draft.rejectionReason);
    row->set(Dictation::wordsCorrectedCount, draft.wordsCorrectedCount);
    row->set(Dictation::dictionaryFixCount, draft.dictionaryFixCount);
    row->set(Dictation::sourceDeviceName, draft.sourceDeviceName);

    const auto words = static_cast<std::int64_t>(WordTokenizer::tokenize(draft.insertedText).words.size());
    row->set(Dictation::insertedWordCount, words);
    // The measured speech, even when it is zero; the hold only without one.
    const Duration spoken = draft.speechDuration ? *draft.speechDuration : draft.holdDuration;
    const double seconds = static_cast<double>(wholeNanoseconds(spoken)) / 1e9;
    const double wordsPerMinute = seconds > 0 ? static_cast<double>(words) / (seconds / 60) : 0;
    row->set(Dictation::wordsPerMinute, wordsPerMinute);

    context.insert(row);
    return row;
}

HistoryStore::Result<Uuid> HistoryStore::recordDictation(DictationDraft draft) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    // Dictations whose save failed earlier go in the same save, before this
    // one; they stay in memory until a save takes them.
    std::vector<std::shared_ptr<Dictation>> earlier;
    for (const DictationDraft& unsaved : unsaved_) earlier.push_back(insertRow(**context, unsaved));
    auto recorded = record(**context, draft);
    if (!recorded && !earlier.empty()) {
        // A kept draft the store refuses must not keep every later one out.
        earlier.clear();
        recorded = record(**context, draft);
        if (recorded) {
            refreshSearchIndex();
            co_return recorded;
        }
    }
    if (!recorded) {
        unsaved_.push_back(std::move(draft));
        co_return recorded;
    }
    for (const auto& row : earlier) logWritten(*row);
    unsaved_.clear();
    refreshSearchIndex();
    co_return recorded;
}

HistoryStore::Result<std::int64_t> HistoryStore::saveUnsavedDictations() {
    co_await hop(executor());
    if (unsaved_.empty()) co_return std::int64_t{0};
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    std::vector<std::shared_ptr<Dictation>> rows;
    for (const DictationDraft& unsaved : unsaved_) rows.push_back(insertRow(**context, unsaved));
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    for (const auto& row : rows) logWritten(*row);
    const auto written = static_cast<std::int64_t>(unsaved_.size());
    unsaved_.clear();
    refreshSearchIndex();
    co_return written;
}

HistoryStore::Result<std::int64_t> HistoryStore::unsavedDictationCount() {
    co_await hop(executor());
    co_return static_cast<std::int64_t>(unsaved_.size());
}

} // namespace quillotte
