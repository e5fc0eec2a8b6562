#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Personalization/LearnedRuleState.h"
#include "DictationCore/Personalization/PhonemeSymbolSet.h"
#include "DictationCore/Personalization/Service/PersonalizationSaveResult.h"
#include "DictationCore/Personalization/Service/PersonalizationValues.h"
#include "DictationCore/Support/Uuid.h"

#include <string>
#include <vector>

namespace quillotte {

// What the dictionary, learned-corrections and snippets panes read and change
// of the user's personal data, of the speech engine in use and of the
// personalization switches. Nothing here fails with an error: a read that
// cannot be served answers an empty list or a neutral value, a save that is
// refused answers `rejected` with one sentence for the user, and a deletion
// or state change that cannot be done does nothing (the pane sees the
// outcome in its next load). Callable from any thread; the panes await each
// operation on the main executor.
class PersonalizationService {
public:
    virtual ~PersonalizationService() = default;

    // Oldest first.
    virtual Task<std::vector<DictionaryEntry>> loadDictionaryEntries() = 0;
    // Stored under the entry's own id; its usage count is never written.
    // The engine is reconfigured before a `saved` answer.
    virtual Task<PersonalizationSaveResult> saveDictionaryEntry(DictionaryEntry entry) = 0;
    virtual Task<void> deleteDictionaryEntry(Uuid id) = 0;
    // Oldest first.
    virtual Task<std::vector<SnippetEntry>> loadSnippets() = 0;
    virtual Task<PersonalizationSaveResult> saveSnippet(SnippetEntry snippet) = 0;
    virtual Task<void> deleteSnippet(Uuid id) = 0;
    // Most recently changed first, each with at most its two earliest examples.
    virtual Task<std::vector<LearnedCorrection>> loadLearnedCorrections() = 0;
    // A pair typed by hand: what the recogniser heard, what the user meant.
    virtual Task<PersonalizationSaveResult> addCorrection(std::string heard, std::string meant) = 0;
    virtual Task<void> setCorrectionState(LearnedRuleState state, Uuid id) = 0;
    // Counts one reversal against the correction.
    virtual Task<void> revertCorrection(Uuid id) = 0;
    virtual Task<PersonalizationCapability> capability() = 0;
    virtual Task<PersonalizationPreferences> preferences() = 0;
    // All four switches at once.
    virtual Task<void> setPreferences(PersonalizationPreferences preferences) = 0;
    // Empty: no symbols are known.
    virtual Task<PhonemeSymbolSet> phonemeSymbols() = 0;
};

} // namespace quillotte
