/*
 * Holds the state behind the dictionary page and carries out its actions against the
 * personalization service. Most actions are coroutines of one shape: call the service, load the
 * affected list again, and set the observed values that views follow, so the lists show what the
 * service returned and not a local guess. Terms and misheard pairs are first edited in drafts,
 * which close only when the service accepts them or the user cancels. Import and export convert
 * between the loaded entries and portable text.
 */
#include "DictationUI/Personalization/DictionaryPaneModel.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Personalization/DictionaryPortability.h"
#include "DictationCore/Personalization/PronunciationValidator.h"
#include "DictationCore/Text/Collation.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <unordered_set>

namespace quillotte {

// The tasks below call shared_from_this, which throws unless a shared_ptr already owns the model,
// so a model has to be created this way.
std::shared_ptr<DictionaryPaneModel> DictionaryPaneModel::make(std::shared_ptr<PersonalizationService> service,
                                                               Executor& main) {
    return std::shared_ptr<DictionaryPaneModel>(new DictionaryPaneModel(std::move(service), main));
}

// The caller gets nothing to wait on; the outcome shows only through the observed values.
void DictionaryPaneModel::start(Task<void> operation) { spawnDetached(main_, std::move(operation)); }

Task<void> DictionaryPaneModel::reloadEntries() {
    // Kept in the coroutine's frame so that the model outlives each wait, even if its last other
    // owner lets go meanwhile. The other tasks do this for the same reason.
    auto self = shared_from_this();
    auto loaded = co_await service_->loadDictionaryEntries();
    entries.set(std::move(loaded));
    // A changed term changes what the engine is told, and the summary counts it.
    auto engine = co_await service_->capability();
    capability.set(std::move(engine));
}

// Each value is set as soon as it arrives, so views fill step by step and can see new entries
// beside old corrections. isLoading turns false only after the phoneme symbols, the last value
// fetched.
Task<void> DictionaryPaneModel::load() {
    auto self = shared_from_this();
    isLoading.set(true);
    auto loaded = co_await service_->loadDictionaryEntries();
    entries.set(std::move(loaded));
    auto snippets = co_await service_->loadSnippets();
    std::vector<std::string> triggers;
    // Only the triggers are kept: validateDraft needs them to check a term against the snippets.
    for (auto& snippet : snippets) triggers.push_back(std::move(snippet.trigger));
    snippetTriggers.set(std::move(triggers));
    auto learned = co_await service_->loadLearnedCorrections();
    corrections.set(std::move(learned));
    auto engine = co_await service_->capability();
    capability.set(std::move(engine));
    auto switches = co_await service_->preferences();
    preferences.set(switches);
    auto symbols = co_await service_->phonemeSymbols();
    phonemes.set(std::move(symbols));
    isLoading.set(false);
    if (auto seed = DictionaryPaneDebug::mishearingForm()) {
        // Called first to clear an old problem; the blank draft it opens is then replaced by the
        // seed.
        beginMishearing();
        mishearingDraft.set(std::move(*seed));
    }
}

std::vector<DictionaryEntry> DictionaryPaneModel::visibleEntries() const {
    // Query and entries are folded in the same way before comparing. A query that folds to nothing
    // filters nothing, and a match may lie anywhere in the term or its replacement.
    const std::string query = WordTokenizer::foldedWords(searchText.get());
    std::vector<DictionaryEntry> shown;
    for (const auto& entry : entries.get()) {
        if (query.empty() || WordTokenizer::foldedWords(entry.term).find(query) != std::string::npos ||
            WordTokenizer::foldedWords(entry.replacement).find(query) != std::string::npos)
            shown.push_back(entry);
    }
    // Stars come first, then use, then the alphabet: a starred term with 0 uses stands above an
    // unstarred one with 40, and two unstarred terms with 3 uses each go by name. Entries equal in
    // all three keep the order they were loaded in.
    std::stable_sort(shown.begin(), shown.end(), [](const DictionaryEntry& a, const DictionaryEntry& b) {
        if (a.isStarred != b.isStarred) return a.isStarred;
        if (a.usageCount != b.usageCount) return a.usageCount > b.usageCount;
        return localizedCaseInsensitiveCompare(a.term, b.term) < 0;
    });
    return shown;
}

// The entry is taken by value, as the task must own it while it waits. The reload after the save
// decides what the row shows.
Task<void> DictionaryPaneModel::toggleStar(DictionaryEntry entry) {
    auto self = shared_from_this();
    entry.isStarred = !entry.isStarred;
    auto ignored = co_await service_->saveDictionaryEntry(std::move(entry));
    (void)ignored;
    co_await reloadEntries();
}

Task<void> DictionaryPaneModel::setEnabled(DictionaryEntry entry, bool enabled) {
    auto self = shared_from_this();
    entry.isEnabled = enabled;
    auto ignored = co_await service_->saveDictionaryEntry(std::move(entry));
    (void)ignored;
    co_await reloadEntries();
}

Task<void> DictionaryPaneModel::remove(Uuid id) {
    auto self = shared_from_this();
    co_await service_->deleteDictionaryEntry(id);
    co_await reloadEntries();
}

void DictionaryPaneModel::beginNewTerm() {
    // Cleared before the draft is set, because the draft's change opens the sheet, which should
    // not start with the problems of an earlier term.
    draftProblems.set({});
    draft.set(DictionaryDraft());
}

void DictionaryPaneModel::beginEditing(const DictionaryEntry& entry) {
    draftProblems.set({});
    draft.set(DictionaryDraft::fromEntry(entry));
}

void DictionaryPaneModel::cancelDraft() {
    // Setting no draft is what makes the pane put the sheet away.
    draft.set(std::nullopt);
    draftProblems.set({});
}

// Publishes the problems for the sheet and also returns them, so saveDraft can decide on the same
// result. Without an open draft it returns no problems and leaves the published ones alone.
DictionaryDraftProblems DictionaryPaneModel::validateDraft() {
    if (!draft.get()) return {};
    auto problems = DictionaryDraftCheck::check(*draft.get(), entries.get(), snippetTriggers.get(), phonemes.get());
    draftProblems.set(problems);
    return problems;
}

std::optional<std::string> DictionaryPaneModel::storedTerm(const Uuid& id) const {
    for (const auto& entry : entries.get())
        if (entry.id == id) return entry.term;
    return std::nullopt;
}

Task<void> DictionaryPaneModel::saveDraft() {
    auto self = shared_from_this();
    if (!draft.get()) co_return;
    if (!validateDraft().isEmpty()) co_return;
    // A copy, so what is saved is exactly what was just checked.
    const DictionaryDraft editing = *draft.get();
    // A term that is no longer listed is saved again under the draft's id,
    // as a new term with no uses.
    const DictionaryEntry* stored = nullptr;
    if (editing.id)
        for (const auto& entry : entries.get())
            if (entry.id == *editing.id) {
                // Points into the loaded entries, which a reload may replace, so it must not be
                // used after the next wait. makeEntry below is its last use.
                stored = &entry;
                break;
            }
    // The draft does not supply these two values, so they come from the stored entry: a term used
    // 12 times still has 12 after an edit, while a new one starts at 0 and not learned.
    DictionaryEntry entry = editing.makeEntry(stored ? stored->usageCount : 0, stored ? stored->isLearned : false);
    auto result = co_await service_->saveDictionaryEntry(std::move(entry));
    if (const auto* rejected = result.getIf<PersonalizationSaveResult::Rejected>()) {
        // The draft stays open, so the user can correct it. The service's reason goes under the
        // term, and the other published problems are kept.
        auto problems = draftProblems.get();
        problems.term = rejected->reason;
        draftProblems.set(std::move(problems));
        co_return;
    }
    draft.set(std::nullopt);
    co_await reloadEntries();
    // Removes an older message, such as an import's count, once a term has been saved.
    notice.set(std::nullopt);
}

Task<void> DictionaryPaneModel::reloadCorrections() {
    auto self = shared_from_this();
    auto learned = co_await service_->loadLearnedCorrections();
    corrections.set(std::move(learned));
}

std::vector<LearnedCorrection> DictionaryPaneModel::correctionsInTab(LearnedRuleState state) const {
    std::vector<LearnedCorrection> shown;
    for (const auto& correction : corrections.get())
        if (correction.state == state) shown.push_back(correction);
    return shown;
}

// Uses the same test as correctionsInTab, so the number equals the rows of that tab.
std::int64_t DictionaryPaneModel::correctionCount(LearnedRuleState state) const {
    return std::count_if(corrections.get().begin(), corrections.get().end(),
                         [state](const LearnedCorrection& c) { return c.state == state; });
}

// Counts only those still waiting: a correction from history drops out once it is accepted or
// ignored.
std::int64_t DictionaryPaneModel::suggestedFromHistoryCount() const {
    return std::count_if(corrections.get().begin(), corrections.get().end(), [](const LearnedCorrection& c) {
        return c.isFromHistory && c.state == LearnedRuleState::suggested;
    });
}

// Here, as in ignore and revert, the list is not edited in place; the correction moves only when
// the reload brings its new state.
Task<void> DictionaryPaneModel::accept(Uuid id) {
    auto self = shared_from_this();
    co_await service_->setCorrectionState(LearnedRuleState::active, id);
    co_await reloadCorrections();
}

Task<void> DictionaryPaneModel::ignore(Uuid id) {
    auto self = shared_from_this();
    co_await service_->setCorrectionState(LearnedRuleState::ignored, id);
    co_await reloadCorrections();
}

Task<void> DictionaryPaneModel::revert(Uuid id) {
    auto self = shared_from_this();
    co_await service_->revertCorrection(id);
    co_await reloadCorrections();
}

void DictionaryPaneModel::beginMishearing() {
    mishearingProblem.set(std::nullopt);
    mishearingDraft.set(MishearingDraft{});
}

void DictionaryPaneModel::cancelMishearing() {
    mishearingDraft.set(std::nullopt);
    mishearingProblem.set(std::nullopt);
}

Task<void> DictionaryPaneModel::submitMishearing() {
    auto self = shared_from_this();
    // An incomplete pair ends the task silently, leaving the form open.
    if (!mishearingDraft.get() || !mishearingDraft.get()->isComplete()) co_return;
    MishearingDraft pair = *mishearingDraft.get();
    auto result = co_await service_->addCorrection(pair.heard, pair.meant);
    if (const auto* rejected = result.getIf<PersonalizationSaveResult::Rejected>()) {
        // The form keeps what was typed and shows the service's reason beside it.
        mishearingProblem.set(rejected->reason);
        co_return;
    }
    mishearingDraft.set(std::nullopt);
    mishearingProblem.set(std::nullopt);
    // The tab is chosen before the reload, so it is already showing when the new list arrives.
    correctionTab.set(LearnedRuleState::suggested);
    co_await reloadCorrections();
}

// Saves whatever the preferences hold when it runs, then asks for the capability again. It does
// not set the preferences, so the pane's subscription, which starts this task, is not set off a
// second time.
Task<void> DictionaryPaneModel::savePreferences() {
    auto self = shared_from_this();
    co_await service_->setPreferences(preferences.get());
    auto engine = co_await service_->capability();
    capability.set(std::move(engine));
}

void DictionaryPaneModel::dismissNotice() { notice.set(std::nullopt); }

namespace {

std::vector<PortableTerm> portable(const std::vector<DictionaryEntry>& entries) {
    std::vector<PortableTerm> terms;
    // Values are matched by position, so their order must follow the fields of PortableTerm. The
    // id is left out, which is why an import gives each term a new one.
    for (const auto& entry : entries)
        terms.push_back({entry.term, entry.replacement, entry.pronunciation, entry.isStarred, entry.isEnabled,
                         entry.isLearned, entry.usageCount});
    return terms;
}

} // namespace

std::string DictionaryPaneModel::csvExport() const {
    return DictionaryPortability::plainTextTerms(portable(entries.get()));
}

std::string DictionaryPaneModel::jsonExport() const {
    auto json = DictionaryPortability::jsonTerms(portable(entries.get()));
    return json ? *json : std::string("[]");
}

void DictionaryPaneModel::importUnreadable() { notice.set(std::string(notUtf8Notice)); }

// With 1 and 0 the text is "Added 1 term."; with 3 and 1 it is "Added 3 terms. 1 was skipped.";
// with 0 and 2 it is "Added 0 terms. 2 were skipped."
std::string DictionaryPaneModel::importSummary(std::int64_t added, std::int64_t skipped) {
    std::string text = added == 1 ? std::string("Added 1 term.") : "Added " + std::to_string(added) + " terms.";
    if (skipped == 1)
        text += " 1 was skipped.";
    else if (skipped > 1)
        text += " " + std::to_string(skipped) + " were skipped.";
    return text;
}

Task<void> DictionaryPaneModel::importDictionary(std::string text, bool isJSON) {
    auto self = shared_from_this();
    auto parsed = isJSON ? DictionaryPortability::importTerms(text) : DictionaryPortability::importTermsText(text);
    if (!parsed) {
        notice.set(std::string(message(parsed.error())));
        co_return;
    }
    std::unordered_set<std::string> known;
    // Terms are compared in folded form, as in the search. One that is already listed is skipped
    // and not overwritten, so an import leaves existing entries as they were.
    for (const auto& entry : entries.get()) known.insert(WordTokenizer::foldedWords(entry.term));
    std::int64_t added = 0;
    // Starts with the rows the parser left out. If it left out 1 and returned 5, of which 1 is
    // known and 1 is refused by the service, the notice says 3 added and 3 skipped.
    auto skipped = static_cast<std::int64_t>(parsed->skipped.size());
    // A copy, so every row is checked against the same symbols even if a load sets new ones during
    // the waits.
    const PhonemeSymbolSet symbols = phonemes.get();
    for (const auto& row : parsed->rows) {
        if (known.contains(WordTokenizer::foldedWords(row.term))) {
            ++skipped;
            continue;
        }
        DictionaryEntry entry;
        entry.id = Uuid::random();
        entry.term = row.term;
        entry.replacement = row.replacement;
        // The validator returns a problem or nothing. A pronunciation with a problem is dropped,
        // but the term itself is still imported.
        if (!PronunciationValidator::validate(row.pronunciation, symbols, DictionaryDraftCheck::pronunciationLimit))
            entry.pronunciation = row.pronunciation;
        entry.isStarred = row.isStarred;
        entry.isEnabled = row.isEnabled;
        entry.isLearned = row.isLearned;
        // Carried over from the file so that the order by use in visibleEntries survives an export
        // and import.
        entry.usageCount = row.usageCount;
        auto result = co_await service_->saveDictionaryEntry(std::move(entry));
        if (result.getIf<PersonalizationSaveResult::Saved>())
            ++added;
        else
            ++skipped;
    }
    // Loaded once after the loop and not for each row; the notice follows, so its count appears
    // with the new list in place.
    co_await reloadEntries();
    notice.set(importSummary(added, skipped));
}

} // namespace quillotte
