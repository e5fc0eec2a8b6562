/*
 * Serves the store's reads and writes of personal data. An operation moves to the store's executor
 * with hop, borrows the model context through inContext and leaves the row work to a helper such
 * as DictionaryTermRows or CleanupRuleRows, whose value or error becomes the answer. Some input is
 * answered before a context is asked for: empty use lists, and values that a refusal check turns
 * down. mishearings is the exception to the pattern, as it builds on pendingRecognitionFixes and
 * relies on that method's hop. Operations share nothing here but the context from the base class
 * and the clock.
 */
#include "DictationData/Personalization/PersonalizationStore.h"

#include "DictationData/Personalization/AppStyleOverrideRows.h"
#include "DictationData/Personalization/CleanupRuleRows.h"
#include "DictationData/Personalization/CustomKindRows.h"
#include "DictationData/Personalization/DictionaryTermRows.h"
#include "DictationData/Personalization/LearnedRuleEvidence.h"
#include "DictationData/Personalization/LearnedRuleRows.h"
#include "DictationData/Personalization/MishearingEntry.h"
#include "DictationData/Personalization/PersonalDeviceNameRelabelling.h"
#include "DictationData/Personalization/SnippetRows.h"
#include "DictationData/Personalization/SpeakerProfileRows.h"
#include "DictationData/Personalization/SyncedSettingsRows.h"

#include "DictationCore/Concurrency/Hop.h"

namespace quillotte {

// The clock is kept as a reference, not a copy, so it has to outlive the store. The container is
// moved into the base class, which is where the context comes from later.
PersonalizationStore::PersonalizationStore(std::shared_ptr<ModelContainer> container, SerialExecutor& executor,
                                           const WallClock& clock)
    : ModelActor(std::move(container), executor), clock_(clock) {}

PersonalizationStore::~PersonalizationStore() = default;

// Goes through a floating-point count of seconds so that fractions survive: 1500 milliseconds
// after the epoch is passed on as 1.5, where a whole number of seconds would give 1. The count
// goes in unshifted, so the clock's epoch has to be the Unix epoch.
Date PersonalizationStore::now() const {
    return Date::fromUnixSeconds(std::chrono::duration<double>(clock_.now().time_since_epoch()).count());
}

// Asks the base class for the context and wraps a failure in AnyError, so that callers handle a
// single error type. The flag is set on every request, which puts it in force before any helper
// gets the chance to save. Callers borrow the pointer and do not delete it.
tl::expected<ModelContext*, AnyError> PersonalizationStore::workingContext() {
    auto made = context();
    if (!made) return tl::unexpected(AnyError(made.error()));
    // A change whose save failed stays pending and goes out with the next save.
    (*made)->setKeepsFailedChanges(true);
    return *made;
}

// --- Dictionary terms ---

PersonalizationStore::Result<std::vector<DictionaryTermRecord>> PersonalizationStore::dictionaryTerms() {
    // The hop comes before any use of the context, because the context belongs to the actor and
    // must not be touched from the caller's thread. No later step of the operation suspends, so
    // operations on the serial executor cannot interleave halfway through.
    co_await hop(executor());
    co_return inContext([](ModelContext& c) { return DictionaryTermRows::all(c); });
}

// The change is taken by value on purpose. The coroutine may suspend at the hop, and a reference
// to a caller's temporary could dangle by the time it resumes; a value lives in the coroutine
// frame until the end.
PersonalizationStore::Result<Uuid> PersonalizationStore::saveDictionaryTerm(TermChange change, Date date) {
    co_await hop(executor());
    // Capturing by reference works because inContext calls the lambda before it returns, while the
    // parameters are still in the coroutine frame. A helper that stored the lambda for later would
    // break this.
    co_return inContext([&](ModelContext& c) { return DictionaryTermRows::save(c, change, date); });
}

PersonalizationStore::Result<void> PersonalizationStore::deleteDictionaryTerm(Uuid identifier) {
    co_await hop(executor());
    co_return inContext([&](ModelContext& c) { return DictionaryTermRows::remove(c, identifier); });
}

PersonalizationStore::Result<void> PersonalizationStore::recordDictionaryTermUse(std::vector<Uuid> identifiers) {
    co_await hop(executor());
    // With nothing to count the answer is success, and no context is requested. An empty list
    // therefore succeeds even when a context could not be had.
    if (identifiers.empty()) co_return tl::expected<void, AnyError>();
    co_return inContext([&](ModelContext& c) { return DictionaryTermRows::recordUse(c, identifiers); });
}

// --- Snippets ---

PersonalizationStore::Result<std::vector<SnippetRecord>> PersonalizationStore::snippets() {
    co_await hop(executor());
    co_return inContext([](ModelContext& c) { return SnippetRows::all(c); });
}

PersonalizationStore::Result<Uuid> PersonalizationStore::saveSnippet(std::optional<Uuid> identifier,
                                                                     std::string trigger, std::string expansion,
                                                                     bool isEnabled, Date date) {
    co_await hop(executor());
    // Trigger and expansion reach the helper exactly as the caller gave them; whatever check or
    // clean-up they need is up to SnippetRows::save, which also has the context to compare them
    // with stored rows.
    co_return inContext(
        [&](ModelContext& c) { return SnippetRows::save(c, identifier, trigger, expansion, isEnabled, date); });
}

PersonalizationStore::Result<void> PersonalizationStore::deleteSnippet(Uuid identifier) {
    co_await hop(executor());
    co_return inContext([&](ModelContext& c) { return SnippetRows::remove(c, identifier); });
}

PersonalizationStore::Result<void> PersonalizationStore::recordSnippetUse(std::vector<Uuid> identifiers) {
    co_await hop(executor());
    // Same early success as for dictionary terms: an empty list neither asks for a context nor
    // writes.
    if (identifiers.empty()) co_return tl::expected<void, AnyError>();
    co_return inContext([&](ModelContext& c) { return SnippetRows::recordUse(c, identifiers); });
}

// --- For the text pipeline ---

PersonalizationStore::Result<std::vector<ReplacementRule>> PersonalizationStore::replacementRules() {
    co_await hop(executor());
    co_return inContext([](ModelContext& c) -> tl::expected<std::vector<ReplacementRule>, AnyError> {
        // Both lists are read inside one inContext call, so no other operation of this store can
        // change rows between the two reads. If either read fails, its error is the whole answer;
        // a half list is not handed out.
        auto rules = DictionaryTermRows::replacementRules(c);
        if (!rules) return rules;
        auto learned = LearnedRuleRows::activeReplacementRules(c);
        if (!learned) return learned;
        // Learned rules are appended, not merged: with three term rules and two learned ones the
        // result has five entries, the learned ones last. Duplicates across the two lists are not
        // removed here, and a consumer that depends on precedence sees the terms first.
        rules->insert(rules->end(), std::make_move_iterator(learned->begin()), std::make_move_iterator(learned->end()));
        return rules;
    });
}

PersonalizationStore::Result<std::vector<SnippetDefinition>> PersonalizationStore::snippetDefinitions() {
    co_await hop(executor());
    co_return inContext([](ModelContext& c) { return SnippetRows::definitions(c); });
}

PersonalizationStore::Result<std::vector<CleanupMishearing>> PersonalizationStore::mishearings(std::int64_t limit) {
    // No hop here, since pendingRecognitionFixes makes its own. What follows the await works on
    // plain strings owned by this coroutine and needs neither the context nor the executor. The
    // limit is applied inside the awaited method as well.
    auto pairs = co_await pendingRecognitionFixes(limit);
    if (!pairs) co_return tl::unexpected(pairs.error());
    std::vector<CleanupMishearing> found;
    // The binding is a non-const reference so that the strings can be moved out of the pairs,
    // which are not read again afterwards.
    for (auto& [heard, meant] : *pairs) found.push_back(CleanupMishearing{std::move(heard), std::move(meant)});
    co_return found;
}

// --- Clean-up rules ---

PersonalizationStore::Result<std::vector<CleanupRuleRecord>>
PersonalizationStore::cleanupRulesMatching(std::string subjectKey) {
    co_await hop(executor());
    // The key always counts as a filter here, even when it is empty. Only cleanupRules asks for
    // the rules of all subjects.
    co_return inContext([&](ModelContext& c) { return CleanupRuleRows::ofSubject(c, subjectKey); });
}

PersonalizationStore::Result<std::vector<CleanupRuleRecord>> PersonalizationStore::cleanupRules() {
    co_await hop(executor());
    // The missing subject is spelled as nullopt, not as an empty string, because an empty string
    // would be taken as a subject key to match.
    co_return inContext([](ModelContext& c) { return CleanupRuleRows::ofSubject(c, std::nullopt); });
}

PersonalizationStore::Result<Uuid> PersonalizationStore::saveCleanupRule(std::optional<Uuid> identifier,
                                                                         std::string subjectKey, std::string text,
                                                                         bool isEnabled, Date date) {
    co_await hop(executor());
    co_return inContext(
        [&](ModelContext& c) { return CleanupRuleRows::save(c, identifier, subjectKey, text, isEnabled, date); });
}

PersonalizationStore::Result<void> PersonalizationStore::deleteCleanupRule(Uuid identifier) {
    co_await hop(executor());
    co_return inContext([&](ModelContext& c) { return CleanupRuleRows::remove(c, identifier); });
}

PersonalizationStore::Result<void> PersonalizationStore::setBuiltInRule(std::string subjectKey, std::string builtInKey,
                                                                        bool isEnabled, Date date) {
    co_await hop(executor());
    // The key is checked before the context is requested, so a refused key cannot reach a row.
    // Keep this ahead of setBuiltIn: the check is what separates switching a built-in rule from
    // touching the user's own rules.
    if (auto refused = CleanupRuleRows::builtInKeyRefusal(builtInKey)) co_return tl::unexpected(std::move(*refused));
    co_return inContext(
        [&](ModelContext& c) { return CleanupRuleRows::setBuiltIn(c, subjectKey, builtInKey, isEnabled, date); });
}

PersonalizationStore::Result<void> PersonalizationStore::restoreBuiltInRules(std::string subjectKey) {
    co_await hop(executor());
    // Works on the one subject given; there is no call here that restores the built-in rules of
    // all subjects at once.
    co_return inContext([&](ModelContext& c) { return CleanupRuleRows::restoreBuiltIns(c, subjectKey); });
}

// --- Custom writing kinds ---

PersonalizationStore::Result<std::vector<CustomKindRecord>> PersonalizationStore::customKinds() {
    co_await hop(executor());
    co_return inContext([](ModelContext& c) { return CustomKindRows::all(c); });
}

PersonalizationStore::Result<Uuid> PersonalizationStore::saveCustomKind(KindChange change, Date date) {
    co_await hop(executor());
    // This check sees only the change itself, so it can judge things like missing or overlong
    // text. Problems that depend on the kinds already stored, such as their number, can only be
    // found by save, which has the context. Either way the caller receives an error in the same
    // form.
    if (auto refused = CustomKindRows::refusal(change)) co_return tl::unexpected(std::move(*refused));
    co_return inContext([&](ModelContext& c) { return CustomKindRows::save(c, change, date); });
}

PersonalizationStore::Result<void> PersonalizationStore::deleteCustomKind(Uuid identifier) {
    co_await hop(executor());
    co_return inContext([&](ModelContext& c) { return CustomKindRows::remove(c, identifier); });
}

PersonalizationStore::Result<void> PersonalizationStore::reorderCustomKinds(std::vector<Uuid> identifiers) {
    co_await hop(executor());
    // The order of the list is the data. For the list B, A, B the kind B takes the first position
    // and A the second, and the third entry changes nothing. Unlike the use counters, an empty
    // list is passed on to the helper.
    co_return inContext([&](ModelContext& c) { return CustomKindRows::reorder(c, identifiers); });
}

// --- Learned rules ---

PersonalizationStore::Result<std::vector<LearnedRuleRecord>>
PersonalizationStore::learnedRules(std::optional<LearnedRuleState> state) {
    co_await hop(executor());
    // The optional state is forwarded untouched, so the helper decides between one state and all
    // of them.
    co_return inContext([&](ModelContext& c) { return LearnedRuleRows::inState(c, state); });
}

PersonalizationStore::Result<std::vector<LearnedRuleRecord>>
PersonalizationStore::learnedRulesOfKind(CorrectionKind kind) {
    co_await hop(executor());
    co_return inContext([&](ModelContext& c) { return LearnedRuleRows::ofKind(c, kind); });
}

PersonalizationStore::Result<LearnedRuleRecord> PersonalizationStore::learnedRuleRecord(Uuid identifier) {
    co_await hop(executor());
    co_return inContext([&](ModelContext& c) { return LearnedRuleRows::record(c, identifier); });
}

PersonalizationStore::Result<LearnedRuleRecord>
PersonalizationStore::recordRuleEvidence(LearnedRuleCandidate candidate, Uuid sessionIdentifier, bool requiresApproval,
                                         std::string deviceName, Date date) {
    co_await hop(executor());
    // Finding the rule, counting the sighting and storing the result happen in one uninterrupted
    // call. If they were split by a suspension, two sightings of the same pair could both read the
    // old count and one would be lost.
    co_return inContext([&](ModelContext& c) {
        return LearnedRuleEvidence::record(c, candidate, sessionIdentifier, requiresApproval, deviceName, date);
    });
}

PersonalizationStore::Result<LearnedRuleRecord> PersonalizationStore::reverseLearnedRule(Uuid identifier, Date date) {
    co_await hop(executor());
    // The answer is the rule's record after the reversal, so a caller can show the new state
    // without a second read.
    co_return inContext([&](ModelContext& c) { return LearnedRuleRows::reverse(c, identifier, date); });
}

PersonalizationStore::Result<LearnedRuleRecord> PersonalizationStore::setLearnedRuleState(LearnedRuleState state,
                                                                                          Uuid identifier, Date date) {
    co_await hop(executor());
    // The state comes first in the parameter list and the identifier second, both here and in the
    // helper.
    co_return inContext([&](ModelContext& c) { return LearnedRuleRows::setState(c, state, identifier, date); });
}

PersonalizationStore::Result<void> PersonalizationStore::deleteLearnedRule(Uuid identifier) {
    co_await hop(executor());
    co_return inContext([&](ModelContext& c) { return LearnedRuleRows::remove(c, identifier); });
}

PersonalizationStore::Result<std::vector<std::pair<std::string, std::string>>>
PersonalizationStore::pendingRecognitionFixes(std::int64_t limit) {
    co_await hop(executor());
    // The result holds plain string pairs and no model rows, which is what lets mishearings go on
    // using it outside the context.
    co_return inContext([&](ModelContext& c) { return LearnedRuleRows::pendingRecognitionFixes(c, limit); });
}

PersonalizationStore::Result<LearnedRuleRecord> PersonalizationStore::addMishearing(std::string heard,
                                                                                    std::string meant,
                                                                                    MishearingOrigin origin,
                                                                                    std::string deviceName, Date date) {
    co_await hop(executor());
    // Checks the two words as typed before any context is requested, so a refused pair leaves the
    // stored rules alone. add receives the same untrimmed strings and has to do its own
    // normalising.
    if (auto refused = MishearingEntry::refusal(heard, meant)) co_return tl::unexpected(std::move(*refused));
    co_return inContext(
        [&](ModelContext& c) { return MishearingEntry::add(c, heard, meant, origin, deviceName, date); });
}

// --- Speaker profile ---

PersonalizationStore::Result<std::optional<SpeakerProfileRecord>> PersonalizationStore::speakerProfile() {
    co_await hop(executor());
    // Although this is a read for the caller, it may delete older profiles that arrived through
    // sync. It therefore needs the executor as much as a write does. An empty optional means there
    // is no profile, which is not an error.
    co_return inContext([](ModelContext& c) { return SpeakerProfileRows::newest(c); });
}

PersonalizationStore::Result<SpeakerProfileRecord>
PersonalizationStore::saveSpeakerProfile(SpeakerProfileBlock block, std::string deviceName, Date date) {
    co_await hop(executor());
    // The block is judged before replace runs. As replace does away with the existing profiles, a
    // block that is too long must be turned down while they are still there.
    if (auto refused = SpeakerProfileRows::refusal(block)) co_return tl::unexpected(std::move(*refused));
    co_return inContext([&](ModelContext& c) { return SpeakerProfileRows::replace(c, block, deviceName, date); });
}

// --- Per-application styles ---

PersonalizationStore::Result<std::vector<AppStyleOverrideRecord>> PersonalizationStore::appStyleOverrides() {
    co_await hop(executor());
    co_return inContext([](ModelContext& c) { return AppStyleOverrideRows::all(c); });
}

PersonalizationStore::Result<Uuid> PersonalizationStore::saveAppStyleOverride(std::string bundleIdentifier,
                                                                              std::optional<AppCategory> toneProfile,
                                                                              bool isEnabled, bool blocksInsertion,
                                                                              Date date) {
    co_await hop(executor());
    co_return inContext([&](ModelContext& c) {
        // An absent tone profile is passed on as absent and is not turned into a default category
        // here; the enabled and insertion flags are separate values and travel alongside it.
        return AppStyleOverrideRows::save(c, bundleIdentifier, toneProfile, isEnabled, blocksInsertion, date);
    });
}

PersonalizationStore::Result<void> PersonalizationStore::deleteAppStyleOverride(std::string bundleIdentifier) {
    co_await hop(executor());
    // Selects by bundle identifier and not by the identifier that saving returns, so several rows
    // for one application can go in a single call.
    co_return inContext([&](ModelContext& c) { return AppStyleOverrideRows::remove(c, bundleIdentifier); });
}

PersonalizationStore::Result<AppCategory> PersonalizationStore::toneProfileForApp(std::string bundleIdentifier) {
    co_await hop(executor());
    // The result type has no empty case: an application without an override still gets a category,
    // so the fallback has to be settled inside the helper.
    co_return inContext([&](ModelContext& c) { return AppStyleOverrideRows::toneProfile(c, bundleIdentifier); });
}

// --- Synced settings ---

PersonalizationStore::Result<SyncedSettingsRecord> PersonalizationStore::syncedSettings() {
    co_await hop(executor());
    // This read can create the settings row, which needs a date. The caller passes none, so the
    // store's own clock supplies it.
    co_return inContext([&](ModelContext& c) { return SyncedSettingsRows::current(c, now()); });
}

PersonalizationStore::Result<SyncedSettingsRecord>
PersonalizationStore::saveSyncedSettings(SyncedSettingsRecord settings, std::string deviceName, Date date) {
    co_await hop(executor());
    // Here the date is the caller's, unlike in syncedSettings. The whole record is handed over, so
    // a caller that wants to change one setting should start from the current record.
    co_return inContext([&](ModelContext& c) { return SyncedSettingsRows::replace(c, settings, deviceName, date); });
}

// --- Device names ---

PersonalizationStore::Result<std::int64_t> PersonalizationStore::relabelDeviceNames() {
    co_await hop(executor());
    // All the rewriting happens in one call on the context, and the count it returns is passed
    // straight to the caller; zero is an ordinary success.
    co_return inContext([](ModelContext& c) { return PersonalDeviceNameRelabelling::apply(c); });
}

} // namespace quillotte
