#pragma once

#include "DictationData/Model/ModelActor.h"
#include "DictationData/Personalization/CustomKindChange.h"
#include "DictationData/Personalization/DictionaryTermChange.h"
#include "DictationData/Records/AppStyleOverrideRecord.h"
#include "DictationData/Records/CleanupRuleRecord.h"
#include "DictationData/Records/DictionaryTermRecord.h"
#include "DictationData/Records/LearnedRuleRecord.h"
#include "DictationData/Records/MishearingOrigin.h"
#include "DictationData/Records/SnippetRecord.h"
#include "DictationData/Records/SpeakerProfileRecord.h"
#include "DictationData/Records/SyncedSettingsRecord.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Cleanup/CleanupMishearing.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Personalization/CustomKindRecord.h"
#include "DictationCore/Personalization/LearnedRuleCandidate.h"
#include "DictationCore/Personalization/ReplacementRule.h"
#include "DictationCore/Personalization/SpeakerProfileBuilder.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationCore/Text/Snippets/SnippetDefinition.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

class ModelContext;

// The user's personal data: dictionary terms, snippets, clean-up rules,
// writing kinds of their own, learned corrections with their evidence and
// examples, the speaker profile, per-application styles and the settings
// that travel between devices. An actor like the history store: every
// operation hops to its executor and runs to its end without suspending.
//
// Errors: the store's refusals as StoreError (each with the sentence to
// show), the persistence framework's failures as ModelError, both inside
// AnyError. A failed operation changes nothing.
class PersonalizationStore final : public ModelActor {
public:
    template <class T>
    using Result = Task<tl::expected<T, AnyError>>;

    using TermChange = DictionaryTermChange;
    using KindChange = CustomKindChange;

    PersonalizationStore(std::shared_ptr<ModelContainer> container, SerialExecutor& executor, const WallClock& clock);
    ~PersonalizationStore() override;

    // --- Dictionary terms (oldest first) ---

    [[nodiscard]] Result<std::vector<DictionaryTermRecord>> dictionaryTerms();
    // Inserts or updates the term after checking it against every term and
    // snippet trigger. Errors: namespace with the problem.
    [[nodiscard]] Result<Uuid> saveDictionaryTerm(TermChange change, Date date);
    // Errors: notFound.
    [[nodiscard]] Result<void> deleteDictionaryTerm(Uuid identifier);
    // One more use for each listed term, however often it is listed.
    [[nodiscard]] Result<void> recordDictionaryTermUse(std::vector<Uuid> identifiers);

    // --- Snippets (oldest first) ---

    [[nodiscard]] Result<std::vector<SnippetRecord>> snippets();
    // Errors: namespace with the problem.
    [[nodiscard]] Result<Uuid> saveSnippet(std::optional<Uuid> identifier, std::string trigger, std::string expansion,
                                           bool isEnabled, Date date);
    // Errors: notFound.
    [[nodiscard]] Result<void> deleteSnippet(Uuid identifier);
    [[nodiscard]] Result<void> recordSnippetUse(std::vector<Uuid> identifiers);

    // --- What the text pipeline applies to every dictation ---

    // The enabled terms (most used first), then the active learned rules.
    [[nodiscard]] Result<std::vector<ReplacementRule>> replacementRules();
    // The enabled snippets.
    [[nodiscard]] Result<std::vector<SnippetDefinition>> snippetDefinitions();
    // At most `limit` learned recognition fixes that are not active yet, as
    // the clean-up is told of them (pendingRecognitionFixes).
    [[nodiscard]] Result<std::vector<CleanupMishearing>> mishearings(std::int64_t limit);

    // --- Clean-up rules (by order, then creation) ---

    [[nodiscard]] Result<std::vector<CleanupRuleRecord>> cleanupRulesMatching(std::string subjectKey);
    [[nodiscard]] Result<std::vector<CleanupRuleRecord>> cleanupRules();
    // An own rule of the subject, trimmed. Errors: refused with the one
    // sentence for every problem.
    [[nodiscard]] Result<Uuid> saveCleanupRule(std::optional<Uuid> identifier, std::string subjectKey,
                                               std::string text, bool isEnabled, Date date);
    // Errors: notFound.
    [[nodiscard]] Result<void> deleteCleanupRule(Uuid identifier);
    // Switches a built-in rule of the subject on (no row) or off (one row).
    // An empty key is refused: it would select the subject's own rules.
    [[nodiscard]] Result<void> setBuiltInRule(std::string subjectKey, std::string builtInKey, bool isEnabled,
                                              Date date);
    // Every built-in rule of the subject on again; own rules stay.
    [[nodiscard]] Result<void> restoreBuiltInRules(std::string subjectKey);

    // --- Custom writing kinds (in the user's order) ---

    [[nodiscard]] Result<std::vector<CustomKindRecord>> customKinds();
    // Errors: refused ("Give the kind a name.", a mark clash, a twenty-first
    // kind), tooLong (name 40, rule 200).
    [[nodiscard]] Result<Uuid> saveCustomKind(KindChange change, Date date);
    // Errors: notFound.
    [[nodiscard]] Result<void> deleteCustomKind(Uuid identifier);
    // Each listed kind takes its position as its order; a kind listed twice
    // keeps its first position.
    [[nodiscard]] Result<void> reorderCustomKinds(std::vector<Uuid> identifiers);

    // --- Learned rules ---

    // Newest change first; with a state, only rules in it.
    [[nodiscard]] Result<std::vector<LearnedRuleRecord>> learnedRules(std::optional<LearnedRuleState> state);
    // The rules of one kind, most occurrences first, then newest change first.
    [[nodiscard]] Result<std::vector<LearnedRuleRecord>> learnedRulesOfKind(CorrectionKind kind);
    // Errors: notFound.
    [[nodiscard]] Result<LearnedRuleRecord> learnedRuleRecord(Uuid identifier);
    // One more sighting of a correction in a session: the pair's rule is
    // made or found, its evidence counted and, unless it was set by hand or
    // by the user, promoted; an example is kept while it has fewer than two.
    [[nodiscard]] Result<LearnedRuleRecord> recordRuleEvidence(LearnedRuleCandidate candidate, Uuid sessionIdentifier,
                                                               bool requiresApproval, std::string deviceName,
                                                               Date date);
    // Errors: notFound.
    [[nodiscard]] Result<LearnedRuleRecord> reverseLearnedRule(Uuid identifier, Date date);
    [[nodiscard]] Result<LearnedRuleRecord> setLearnedRuleState(LearnedRuleState state, Uuid identifier, Date date);
    [[nodiscard]] Result<void> deleteLearnedRule(Uuid identifier);
    // Recognition fixes worth learning that are neither active nor ignored,
    // most seen first: (before, after).
    [[nodiscard]] Result<std::vector<std::pair<std::string, std::string>>> pendingRecognitionFixes(std::int64_t limit);
    // Stores a heard-to-meant pair as a suggested recognition fix. Errors:
    // refused or tooLong with the sentence of the check that failed.
    [[nodiscard]] Result<LearnedRuleRecord> addMishearing(std::string heard, std::string meant,
                                                          MishearingOrigin origin, std::string deviceName, Date date);

    // --- Speaker profile ---

    // The newest profile; older ones (met through sync) are deleted.
    [[nodiscard]] Result<std::optional<SpeakerProfileRecord>> speakerProfile();
    // Replaces every profile. Errors: tooLong ("speaker profile", 1200).
    [[nodiscard]] Result<SpeakerProfileRecord> saveSpeakerProfile(SpeakerProfileBlock block, std::string deviceName,
                                                                  Date date);

    // --- Per-application styles ---

    // By bundle identifier as a file browser sorts names.
    [[nodiscard]] Result<std::vector<AppStyleOverrideRecord>> appStyleOverrides();
    [[nodiscard]] Result<Uuid> saveAppStyleOverride(std::string bundleIdentifier, std::optional<AppCategory> toneProfile,
                                                    bool isEnabled, bool blocksInsertion, Date date);
    // Every override of the application.
    [[nodiscard]] Result<void> deleteAppStyleOverride(std::string bundleIdentifier);
    // The enabled override's kind, else the application catalogue's.
    [[nodiscard]] Result<AppCategory> toneProfileForApp(std::string bundleIdentifier);

    // --- Settings that travel between devices ---

    // The one settings row, made with the defaults when there is none.
    [[nodiscard]] Result<SyncedSettingsRecord> syncedSettings();
    [[nodiscard]] Result<SyncedSettingsRecord> saveSyncedSettings(SyncedSettingsRecord settings,
                                                                  std::string deviceName, Date date);

    // Rewrites free-form device names of learned rules, speaker profiles and
    // settings to "Mac", "iPhone" or "iPad"; answers how many rows changed.
    [[nodiscard]] Result<std::int64_t> relabelDeviceNames();

    // The store's clock, for the dates callers pass with their writes.
    Date now() const;

private:
    tl::expected<ModelContext*, AnyError> workingContext();
    // Runs `use` on the working context; a context that cannot be had is
    // the answer instead. Changes kept from a failed save go into a write
    // transaction at every read: it ends with the operation, so that the
    // store is not held locked for other writers in between.
    template <class Use>
    auto inContext(Use&& use) -> decltype(use(std::declval<ModelContext&>())) {
        auto context = workingContext();
        if (!context) return tl::unexpected(context.error());
        auto answer = use(**context);
        (*context)->releaseTransaction();
        return answer;
    }

    const WallClock& clock_;
};

} // namespace quillotte
