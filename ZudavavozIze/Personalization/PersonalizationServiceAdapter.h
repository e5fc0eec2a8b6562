#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationUI/Personalization/PersonalizationService.h"

#include <memory>

namespace quillotte {

class PersonalizationCoordinator;

// The personalization panes' service over the coordinator and the
// personalization store. It keeps nothing but a weak link to the
// coordinator: with the coordinator gone, or without a store, every
// operation answers its fallback. Reads of the coordinator, the known-word
// test and the engine refresh run on the main executor; store calls on the
// store's own. Callable from any thread.
class PersonalizationServiceAdapter final : public PersonalizationService {
public:
    PersonalizationServiceAdapter(std::weak_ptr<PersonalizationCoordinator> coordinator, MainExecutor& main,
                                  const WallClock& clock)
        : coordinator_(std::move(coordinator)), main_(main), clock_(clock) {}

    Task<std::vector<DictionaryEntry>> loadDictionaryEntries() override;
    // Every term saved from the panes matches fuzzily, an edited one too.
    Task<PersonalizationSaveResult> saveDictionaryEntry(DictionaryEntry entry) override;
    Task<void> deleteDictionaryEntry(Uuid id) override;
    Task<std::vector<SnippetEntry>> loadSnippets() override;
    Task<PersonalizationSaveResult> saveSnippet(SnippetEntry snippet) override;
    Task<void> deleteSnippet(Uuid id) override;
    Task<std::vector<LearnedCorrection>> loadLearnedCorrections() override;
    Task<PersonalizationSaveResult> addCorrection(std::string heard, std::string meant) override;
    Task<void> setCorrectionState(LearnedRuleState state, Uuid id) override;
    Task<void> revertCorrection(Uuid id) override;
    Task<PersonalizationCapability> capability() override;
    Task<PersonalizationPreferences> preferences() override;
    Task<void> setPreferences(PersonalizationPreferences preferences) override;
    Task<PhonemeSymbolSet> phonemeSymbols() override;

    static constexpr const char* storeNotOpen = "The store is not open.";
    static constexpr const char* notSaved = "That could not be saved.";

private:
    Task<void> refresh();
    Date now() const;

    std::weak_ptr<PersonalizationCoordinator> coordinator_;
    MainExecutor& main_;
    const WallClock& clock_;
};

} // namespace quillotte
