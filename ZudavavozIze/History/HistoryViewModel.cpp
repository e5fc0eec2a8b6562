/*
 * Turns the stored dictations into observable fields and carries the user's actions back to the
 * backend. The selection is kept as an identifier and looked up in the loaded records at each use,
 * so it has to be reconciled whenever the records or the query change. A successful save or
 * deletion ends in load(), which replaces the records and reconciles, rather than patching the
 * list in place. The coroutines first take a strong reference to the model, because their caller
 * may let go of it while they are suspended. Backend failures become a sentence in message.
 */
#include "ZudavavozIze/History/HistoryViewModel.h"

#include "DictationData/History/CorrectionEventBus.h"

#include "DictationCore/Apps/AppCatalog.h"
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <fmt/format.h>

namespace quillotte {

std::shared_ptr<HistoryViewModel> HistoryViewModel::make(Services services) {
    return std::shared_ptr<HistoryViewModel>(new HistoryViewModel(std::move(services)));
}

Date HistoryViewModel::now() const { return s_.now ? s_.now() : Date{}; }

// The time zone is asked for at each call, so a change of zone shows in the next grouping without
// a reload.
Calendar HistoryViewModel::calendar() const {
    return Calendar::gregorian(s_.timeZone ? s_.timeZone() : TimeZone::current());
}

DayKey HistoryViewModel::today() const {
    const Calendar gregorian = calendar();
    return DayKey::make(now(), gregorian.timeZone(), gregorian);
}

// The query is stored first because reconcileSelection() reads it back from the field.
void HistoryViewModel::setQuery(std::string query) {
    query_.set(std::move(query));
    reconcileSelection();
}

// Empty when nothing is selected and also when the selected identifier is not among the loaded
// records. The result is a copy, so a coroutine can hold it across a suspension while load()
// replaces the list.
std::optional<DictationRecord> HistoryViewModel::selectedRecord() const {
    const auto& selected = selectedIdentifier.get();
    if (!selected) return std::nullopt;
    for (const DictationRecord& record : records.get())
        if (record.identifier == *selected) return record;
    return std::nullopt;
}

bool HistoryViewModel::selectedRecordHasRawTranscript() const {
    const auto record = selectedRecord();
    return record && !record->rawTranscript.empty();
}

std::vector<DictationRecord> HistoryViewModel::visibleRecords() const {
    return HistoryGrouping::filter(records.get(), query_.get());
}

std::vector<HistoryDayGroup> HistoryViewModel::dayGroups() const {
    return HistoryGrouping::group(visibleRecords(), today(), calendar(), s_.locale);
}

bool HistoryViewModel::isShowingNoMatch() const {
    if (query_.get().empty()) return false;
    const std::string folded = WordTokenizer::foldedWords(query_.get());
    // A query with no words matches every dictation, so only an empty
    // history has nothing to show for it.
    if (folded.empty()) return records.get().empty();
    for (const DictationRecord& record : records.get())
        if (HistoryGrouping::matches(record, folded)) return false;
    return true;
}

// Without a selection the defaults below stand. With one, the category stored with the dictation
// wins, and the target application's identifier decides when the stored value cannot be read.
CleanupContext HistoryViewModel::labContext() const {
    CleanupContext context;
    context.appCategory = AppCategory::aiPrompt;
    context.tokenBudget = 4096;
    context.addsPunctuation = true;
    context.questionMarkRule = QuestionMarkRule::openingWord;
    if (const auto record = selectedRecord()) {
        const auto stored = appCategoryFromStoredRawValue(record->appCategory);
        context.appCategory = stored ? *stored : AppCatalog::category(record->targetBundleIdentifier);
        context.targetBundleIdentifier = record->targetBundleIdentifier;
    }
    return context;
}

// The number is the store's own count, not that of the loaded rows: with 1200 stored and 500
// loaded the title says 1200. Only 1 takes the singular, so 0 reads "0 dictations".
std::string HistoryViewModel::deleteAllTitle() const {
    const std::int64_t total = totalCount.get();
    return fmt::format("Delete all {} {}?", total, total == 1 ? "dictation" : "dictations");
}

// A failed first read leaves the rows already on screen in place. Each way out after isLoading is
// raised lowers it again.
Task<void> HistoryViewModel::load(std::int64_t limit) {
    auto self = shared_from_this();
    auto backend = s_.backend;
    if (!backend) co_return;
    isLoading.set(true);
    auto rows = co_await backend->recentRecords(limit);
    if (!rows) {
        message.set("The history could not be read.");
        log_.error("history read failed: %{public}s", rows.error().description());
        isLoading.set(false);
        co_return;
    }
    records.set(std::move(*rows));
    auto count = co_await backend->dictationCount();
    if (!count) {
        message.set("The history could not be read.");
        log_.error("history read failed: %{public}s", count.error().description());
        isLoading.set(false);
        co_return;
    }
    totalCount.set(*count);
    // Runs after the new rows are in place: the selected dictation may no longer be among them.
    reconcileSelection();
    isLoading.set(false);
}

// The draft, the lab results and the kept-draft mark all belong to one dictation, so they go
// together when the selection moves.
void HistoryViewModel::closeEditorAndLab() {
    isEditingFix.set(false);
    fixDraft.set(std::string());
    labResults.set({});
    keptDraftFor_.reset();
}

// Keeps the selection if the query still finds it, and then leaves an open editor untouched.
// Otherwise the first match takes its place, or nothing when there is none. With records A, B, C,
// B selected and a query that finds A and C, the loop remembers A, skips B, passes C and selects
// A.
void HistoryViewModel::reconcileSelection() {
    const std::string folded = WordTokenizer::foldedWords(query_.get());
    const auto visible = [&](const DictationRecord& record) {
        return folded.empty() || HistoryGrouping::matches(record, folded);
    };
    const auto& selected = selectedIdentifier.get();
    std::optional<Uuid> first;
    for (const DictationRecord& record : records.get()) {
        if (!visible(record)) continue;
        if (selected && record.identifier == *selected) return;
        if (!first) first = record.identifier;
    }
    selectedIdentifier.set(first);
    closeEditorAndLab();
}

void HistoryViewModel::select(std::optional<Uuid> identifier) {
    // Choosing the selected dictation again must change nothing, or the text being typed in the
    // editor would be lost.
    if (identifier == selectedIdentifier.get()) return;
    selectedIdentifier.set(identifier);
    closeEditorAndLab();
}

void HistoryViewModel::beginFix() {
    const auto record = selectedRecord();
    if (!record) return;
    // A fix that could not be saved opens again as the user left it:
    // starting over from the stored text would throw away the words they
    // typed.
    const bool reusesKept = keptDraftFor_ == record->identifier && !fixDraft.get().empty();
    if (!reusesKept) fixDraft.set(HistoryGrouping::shownText(*record));
    // The mark is used up once the editor opens; a later failed save sets it again.
    keptDraftFor_.reset();
    isEditingFix.set(true);
}

void HistoryViewModel::cancelFix() {
    isEditingFix.set(false);
    fixDraft.set(std::string());
    keptDraftFor_.reset();
}

// The size of the change without its direction: 12 characters against 15 gives 3, and so does 15
// against 12.
std::int64_t HistoryViewModel::fixDelta(const std::string& text, const DictationRecord& record) {
    const auto a = static_cast<std::int64_t>(characterCount(text));
    const auto b = static_cast<std::int64_t>(characterCount(HistoryGrouping::shownText(record)));
    return a > b ? a - b : b - a;
}

Task<void> HistoryViewModel::saveFix() {
    auto self = shared_from_this();
    auto backend = s_.backend;
    const auto record = selectedRecord();
    if (!backend || !record || !isEditingFix.get()) co_return;
    const std::string draft = fixDraft.get();
    // Closed before the first suspension, so a second call made while the save is running finds no
    // open editor and returns.
    isEditingFix.set(false);
    keptDraftFor_.reset();
    // Canonical equality ignores how characters are composed: an accented letter written as one
    // code point or as letter plus accent is the same text, and no correction is stored for it.
    if (canonicallyEqual(draft, HistoryGrouping::shownText(*record))) {
        fixDraft.set(std::string());
        co_return;
    }
    auto applied = co_await backend->applyFinalText(*record, draft, now());
    if (!applied) {
        message.set("That fix could not be saved.");
        log_.error("fix failed: %{public}s", applied.error().description());
        // The draft stays in fixDraft and this mark says whose it is; beginFix() needs both to
        // bring the text back.
        keptDraftFor_ = record->identifier;
        co_return;
    }
    // The store may succeed without reporting a correction. Then nothing is published or counted,
    // but the draft is still cleared and the list read again.
    if (const auto& event = *applied) {
        if (s_.bus) co_await s_.bus->publish(*event);
        if (s_.recordFixThisUse) s_.recordFixThisUse();
        log_.info("fix posted, delta %{public}ld characters", static_cast<long>(fixDelta(draft, *record)));
    }
    fixDraft.set(std::string());
    co_await load(loadLimit);
}

Task<void> HistoryViewModel::runLab(std::vector<ReCleanEngineOption> options) {
    auto self = shared_from_this();
    const auto record = selectedRecord();
    if (!record || record->rawTranscript.empty() || isRunningLab.get() || !s_.labClock) co_return;
    // Raised before the first suspension, which keeps a second run from starting alongside this
    // one.
    isRunningLab.set(true);
    labResults.set({});
    const CleanupContext context = labContext();
    std::vector<ReCleanResult> results = co_await s_.lab.run(record->rawTranscript, HistoryGrouping::shownText(*record),
                                                             context, std::move(options), *s_.labClock);
    // Counted here because the next line moves the results away.
    const auto count = static_cast<long>(results.size());
    labResults.set(std::move(results));
    log_.info("lab ran %{public}ld engines", count);
    isRunningLab.set(false);
}

// Adopting a lab result takes the same path as a fix typed by hand, so it is stored and published
// as a correction too. A failed or empty result is ignored.
Task<void> HistoryViewModel::useLabResult(ReCleanResult result) {
    auto self = shared_from_this();
    if (result.failureCode || result.after.empty()) co_return;
    fixDraft.set(result.after);
    // saveFix() returns at once unless the editor counts as open.
    isEditingFix.set(true);
    co_await saveFix();
}

Task<void> HistoryViewModel::deletePending(std::optional<Uuid> identifier) {
    auto self = shared_from_this();
    auto backend = s_.backend;
    // Taken before the pending field is cleared below; an identifier passed in wins over the
    // pending one.
    const std::optional<Uuid> target = identifier ? identifier : pendingDeleteIdentifier.get();
    if (!backend || !target) co_return;
    pendingDeleteIdentifier.set(std::nullopt);
    auto deleted = co_await backend->deleteDictation(*target);
    if (!deleted) {
        message.set("That dictation could not be deleted.");
        co_return;
    }
    // Another dictation's selection survives the deletion. If the deleted one was selected, the
    // reconciling in load() picks the first match and closes the editor.
    if (selectedIdentifier.get() == target) selectedIdentifier.set(std::nullopt);
    co_await load(loadLimit);
}

Task<void> HistoryViewModel::deleteAll() {
    auto self = shared_from_this();
    auto backend = s_.backend;
    if (!backend) co_return;
    isConfirmingDeleteAll.set(false);
    auto deleted = co_await backend->deleteAll();
    if (!deleted) {
        message.set("The history could not be deleted.");
        co_return;
    }
    // Told after the store has succeeded and before the reload, so a failed deletion is not
    // reported here.
    if (s_.deletedAll) s_.deletedAll();
    selectedIdentifier.set(std::nullopt);
    co_await load(loadLimit);
}

// Exports up to exportLimit dictations whatever the search or the loaded rows. Empty means no
// text: silently without a backend, with a message when the backend fails.
Task<std::optional<std::string>> HistoryViewModel::exportHistory(HistoryExportFormat format) {
    auto self = shared_from_this();
    auto backend = s_.backend;
    if (!backend) co_return std::nullopt;
    auto text = co_await backend->exportHistory(format, exportLimit);
    if (!text) {
        message.set("The export could not be written.");
        co_return std::nullopt;
    }
    co_return std::move(*text);
}

} // namespace quillotte
