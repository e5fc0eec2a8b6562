#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationUI/Personalization/DictionaryDraft.h"
#include "DictationUI/Personalization/PersonalizationService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The state and the rules of the dictionary pane, its term sheet, the
// learned corrections section and the mishearing form, without a display.
// Every read and write goes through the service; after a change the list
// that changed is loaded again rather than patched.
//
// Main executor only. Its operations hold the model while they run.
class DictionaryPaneModel final : public std::enable_shared_from_this<DictionaryPaneModel> {
public:
    static std::shared_ptr<DictionaryPaneModel> make(std::shared_ptr<PersonalizationService> service, Executor& main);

    // --- What the views draw; the views write searchText, correctionTab,
    // preferences and the drafts' fields directly ---
    Observable<std::vector<DictionaryEntry>> entries;
    Observable<std::vector<LearnedCorrection>> corrections;
    Observable<PersonalizationCapability> capability;
    Observable<PhonemeSymbolSet> phonemes;
    Observable<bool> isLoading{false};
    Observable<PersonalizationPreferences> preferences;
    Observable<std::string> searchText;
    Observable<LearnedRuleState> correctionTab{LearnedRuleState::suggested};
    Observable<std::optional<DictionaryDraft>> draft;
    Observable<DictionaryDraftProblems> draftProblems;
    Observable<std::optional<MishearingDraft>> mishearingDraft;
    Observable<std::optional<std::string>> mishearingProblem;
    Observable<std::optional<std::string>> notice;
    Observable<std::vector<std::string>> snippetTriggers;

    PersonalizationService& service() const { return *service_; }
    // Runs an operation of the model on the main executor; the view that
    // asked returns at once.
    void start(Task<void> operation);

    Task<void> load();
    // Matching the search (folded term, then replacement), starred first,
    // then more uses, then by term.
    std::vector<DictionaryEntry> visibleEntries() const;
    Task<void> toggleStar(DictionaryEntry entry);
    Task<void> setEnabled(DictionaryEntry entry, bool enabled);
    // An open draft of that term stays open.
    Task<void> remove(Uuid id);

    void beginNewTerm();
    void beginEditing(const DictionaryEntry& entry);
    void cancelDraft();
    DictionaryDraftProblems validateDraft();
    Task<void> saveDraft();
    std::optional<std::string> storedTerm(const Uuid& id) const;

    Task<void> reloadCorrections();
    std::vector<LearnedCorrection> correctionsInTab(LearnedRuleState state) const;
    std::int64_t correctionCount(LearnedRuleState state) const;
    std::int64_t suggestedFromHistoryCount() const;
    Task<void> accept(Uuid id);
    Task<void> ignore(Uuid id);
    Task<void> revert(Uuid id);

    void beginMishearing();
    void cancelMishearing();
    Task<void> submitMishearing();

    Task<void> savePreferences();
    void dismissNotice();

    // --- Files ---
    // Every entry in stored order, whatever the search.
    std::string csvExport() const;
    std::string jsonExport() const;
    // Adds the file's new terms one by one; a term already known is skipped.
    Task<void> importDictionary(std::string text, bool isJSON);
    // The chosen file could not be read as UTF-8 text: nothing is imported.
    void importUnreadable();
    static std::string importSummary(std::int64_t added, std::int64_t skipped);

    static constexpr const char* notUtf8Notice =
        "That file is not UTF-8 text, so nothing was imported. Save it as UTF-8 and try again.";

private:
    DictionaryPaneModel(std::shared_ptr<PersonalizationService> service, Executor& main)
        : service_(std::move(service)), main_(main) {}
    Task<void> reloadEntries();

    std::shared_ptr<PersonalizationService> service_;
    Executor& main_;
};

} // namespace quillotte
