/*
 * Turns edits of inserted text into learned rules. A loop takes correction events from the bus and
 * finishes learning from one before it asks for the next. Learning matches the active rules
 * against the raw transcript and the inserted text, compares the edit with them, and has the store
 * record reversals first and new evidence second. The engine is configured again at the end if a
 * rule left the active state or evidence was recorded for an active one.
 */
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Personalization/CorrectionLearning.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "DictationData/Personalization/PersonalizationStore.h"

namespace quillotte {

// Holds the coordinator weakly while it waits, so a pending event does not keep it alive; the
// strong reference lasts for one event.
Task<void> PersonalizationCoordinator::consumeCorrectionEvents(Weak weak, std::shared_ptr<CorrectionEventBus> bus) {
    AsyncStream<CorrectionEvent> events = co_await bus->events();
    // The bus holds the stream that holds this task while it waits.
    bus.reset();
    while (true) {
        std::optional<CorrectionEvent> event = co_await events.next();
        if (!event || isCancelled()) co_return;
        auto self = weak.lock();
        if (!self) continue;
        co_await self->learnCorrections(std::move(*event));
    }
}

Task<void> PersonalizationCoordinator::learnCorrections(CorrectionEvent event) {
    auto self = shared_from_this();
    if (!learnsFromEdits()) co_return;
    auto store = s_.personalizationStore;
    if (!store) co_return;
    std::string raw = co_await rawTranscript(event.dictationIdentifier);
    std::vector<CorrectionLearning::RuleCandidateMark> marks;
    // A failed read leaves the marks empty: learning goes on, with no active rule to match
    // against.
    auto active = co_await store->learnedRules(LearnedRuleState::active);
    if (active)
        for (const auto& rule : *active) marks.push_back({rule.identifier, rule.before, rule.after});
    CorrectionLearningInput input{event.insertedText, event.finalText, event.dictationIdentifier,
                                  CorrectionLearning::matchAppliedRules(marks, raw, event.insertedText)};
    const CorrectionLearningOutcome outcome =
        CorrectionLearning::learn(input, [this](std::string_view word) { return isKnownWord(word); });
    if (outcome.isEmpty()) co_return;

    bool refreshes = false;
    for (const Uuid& identifier : outcome.reversedRuleIdentifiers) {
        auto record = co_await store->reverseLearnedRule(identifier, now());
        if (record && record->state != LearnedRuleState::active) refreshes = true;
    }
    for (const LearnedRuleCandidate& candidate : outcome.candidates) {
        // A fix that would replace correctly spelled English words waits for the user.
        bool awaitingReview = false;
        const auto words = WordTokenizer::tokenize(candidate.before).words;
        // One unknown word is enough to clear the flag, so a candidate of one known and one
        // unknown word does not wait. Text without words does not wait either.
        if (!words.empty()) {
            awaitingReview = true;
            for (const std::string& word : words)
                if (!isKnownWord(word)) {
                    awaitingReview = false;
                    break;
                }
        }
        auto record = co_await store->recordRuleEvidence(candidate, event.dictationIdentifier, awaitingReview,
                                                         s_.deviceName, now());
        // Evidence for a rule that is not active is stored without a refresh.
        if (record && record->state == LearnedRuleState::active) refreshes = true;
    }
    log_.info("corrections learned candidates=%{public}ld reversals=%{public}ld",
              static_cast<long>(outcome.candidates.size()), static_cast<long>(outcome.reversedRuleIdentifiers.size()));
    if (refreshes) co_await applyEngineConfiguration();
}

} // namespace quillotte
