/*
 * Passes each call on to the wrapped engine, and for a clean-up first merges the choice from the
 * slot into the context. The methods only start the free coroutines below, which take their
 * shared_ptrs by value: each coroutine frame then owns what it uses, and a call under way survives
 * the destruction of the wrapper.
 */
#include "ZudavavozIze/Formatting/FormattingCleanupEngine.h"

#include "DictationCore/Rules/CleanupRuleBook.h"
#include "ZudavavozIze/Formatting/PlainAsciiPass.h"

namespace quillotte {

namespace {

Task<CleanupEngineAvailability> baseAvailability(std::shared_ptr<CleanupEngine> base) {
    CleanupEngineAvailability availability = co_await base->availability();
    co_return availability;
}

Task<void> basePrewarm(std::shared_ptr<CleanupEngine> base) { co_await base->prewarm(); }

Task<std::string> baseEffectiveIdentifier(std::shared_ptr<CleanupEngine> base) {
    std::string identifier = co_await base->effectiveIdentifier();
    co_return identifier;
}

Task<tl::expected<std::string, CleanupFailure>> wrappedCleanUp(std::shared_ptr<CleanupEngine> base,
                                                               std::shared_ptr<ToneOverrideSlot> slot,
                                                               std::string transcript, CleanupContext context) {
    // Taken once, before the wait, so a choice made while the engine works stays in the slot for
    // the next clean-up.
    const ToneOverrideSlot::Value taken = slot->take();
    CleanupContext effective = FormattingCleanupEngine::effectiveContext(std::move(context), taken);
    // Read after the merge: a chosen kind decides about the folding even when the context came in
    // with another category.
    const AppCategory kind = effective.appCategory;
    tl::expected<std::string, CleanupFailure> cleaned = co_await base->cleanUp(std::move(transcript), effective);
    if (cleaned && kind == AppCategory::codeAndTerminal) {
        tl::expected<std::string, CleanupFailure> folded(plainAsciiPass(*cleaned));
        co_return folded;
    }
    co_return cleaned;
}

} // namespace

// Each half of the choice applies by itself. With no category but one rule, the context keeps its
// own category and only its rules are combined with the new one.
CleanupContext FormattingCleanupEngine::effectiveContext(CleanupContext context, const ToneOverrideSlot::Value& taken) {
    if (taken.category) context.appCategory = *taken.category;
    if (!taken.customKindRules.empty()) {
        context.ownRules = CleanupRuleBook::combinedRules(context.ownRules, taken.customKindRules);
    }
    return context;
}

Task<CleanupEngineAvailability> FormattingCleanupEngine::availability() { return baseAvailability(base_); }

Task<void> FormattingCleanupEngine::prewarm() { return basePrewarm(base_); }

Task<tl::expected<std::string, CleanupFailure>> FormattingCleanupEngine::cleanUp(std::string transcript,
                                                                                CleanupContext context) {
    return wrappedCleanUp(base_, overrides_, std::move(transcript), std::move(context));
}

Task<std::string> FormattingCleanupEngine::effectiveIdentifier() { return baseEffectiveIdentifier(base_); }

} // namespace quillotte
