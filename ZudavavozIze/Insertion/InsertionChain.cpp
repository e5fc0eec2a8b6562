/*
 * Turns the settings and the target application into an ordered list of strategies and walks it
 * until one takes the text or ends the walk. Skips and failures are collected in a map along the
 * way, and once the text has been copied that map helps to choose the reported reason. The order
 * and the reason are worked out separately from the same settings, so a change to the precedence
 * in one needs the same change in the other.
 */
#include "ZudavavozIze/Insertion/InsertionChain.h"

#include "DictationCore/Apps/InsertionDenyList.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "ZudavavozIze/Insertion/InsertionErrorDescription.h"

#include <algorithm>
#include <set>

namespace quillotte {

// With typing as the default and no AppleScript inserter registered, the order is typing, paste,
// copy only: the fallback is typing too and is not added twice.
std::vector<InsertionStrategy> InsertionChain::orderedStrategies(const std::optional<std::string>& bundleIdentifier) const {
    using S = InsertionStrategy;
    if (copyOnlyMode) return {S::copyOnly};
    S first = defaultStrategy;
    bool overridden = false;
    if (bundleIdentifier && !overrides.empty()) {
        if (const auto found = overrides.find(*bundleIdentifier); found != overrides.end()) {
            first = found->second;
            overridden = true;
        }
    }
    // An override beats the deny list: a listed application that has one goes through the normal
    // order, starting with the override.
    if (!overridden && bundleIdentifier && InsertionDenyList::contains(*bundleIdentifier)) return {S::copyOnly};
    if (first == S::copyOnly) return {S::copyOnly};

    std::set<S> registered;
    for (const auto& inserter : inserters) registered.insert(inserter->strategy());
    const S fallback = registered.contains(S::appleScript) ? S::appleScript : S::typedUnicode;

    std::vector<S> order{first};
    if (first != S::paste) order.push_back(S::paste);
    if (std::find(order.begin(), order.end(), fallback) == order.end()) order.push_back(fallback);
    order.push_back(S::copyOnly);
    // May leave nothing when no inserter is registered for these strategies. The early copy-only
    // returns above skip this filter, so the caller still has to cope with a missing inserter.
    std::erase_if(order, [&](S s) { return !registered.contains(s); });
    return order;
}

bool InsertionChain::postEventMissing(const Attempts& attempts) {
    // all_of is true for an empty range, so without this an insertion that tried nothing would be
    // blamed on missing access.
    if (attempts.empty()) return false;
    const auto missing = InsertionAvailability::unavailable(std::string(postEventAccessNotGranted));
    return std::all_of(attempts.begin(), attempts.end(), [&](const auto& entry) {
        const auto* skipped = std::get_if<StrategyAttempt::Skipped>(&entry.second.value);
        return skipped && skipped->availability == missing;
    });
}

// Tests the causes in the precedence of orderedStrategies, settings before attempts. When the
// default strategy itself is copy only, no cause matches and the attempts are empty, so the result
// is noStrategyAvailable.
BlockedInsertionReason InsertionChain::fallbackReason(const std::optional<std::string>& bundleIdentifier,
                                                      const Attempts& attempts) const {
    if (copyOnlyMode) return BlockedInsertionReason::copyOnlyMode();
    if (bundleIdentifier) {
        const auto found = overrides.find(*bundleIdentifier);
        const bool overriddenToCopy = found != overrides.end() && found->second == InsertionStrategy::copyOnly;
        const bool listed = found == overrides.end() && InsertionDenyList::contains(*bundleIdentifier);
        if (overriddenToCopy || listed) return BlockedInsertionReason::appOnDenyList(*bundleIdentifier);
    }
    if (postEventMissing(attempts)) return BlockedInsertionReason::postEventNotGranted();
    return BlockedInsertionReason::noStrategyAvailable();
}

std::shared_ptr<TextInserter> InsertionChain::inserterFor(InsertionStrategy strategy) const {
    for (const auto& inserter : inserters)
        if (inserter->strategy() == strategy) return inserter;
    return nullptr;
}

Task<InsertionOutcome> InsertionChain::insert(std::string text, InsertionTarget target) const {
    // Not a coroutine itself: the copy is made now, not when the task starts.
    return run(*this, std::move(text), std::move(target));
}

// Static with by-value parameters: the coroutine frame owns the chain, the text and the target, so
// they stay valid across every suspension.
Task<InsertionOutcome> InsertionChain::run(InsertionChain chain, std::string text, InsertionTarget target) {
    const InsertionChain& self = chain;
    const std::vector<InsertionStrategy> order = self.orderedStrategies(target.bundleIdentifier);
    if (order.empty()) co_return InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable());

    Attempts attempts;
    for (const InsertionStrategy s : order) {
        // A chain raced against the session's time limit must not go on to
        // the next strategy once the race gave up on it: the text would land
        // after the session already fell back. The caller ignores the outcome.
        if (isCancelled()) co_return InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable());
        const std::shared_ptr<TextInserter> inserter = self.inserterFor(s);
        if (!inserter) continue;

        // Copy only is not asked for its availability, and it ends the walk whether it succeeds or
        // fails.
        if (s == InsertionStrategy::copyOnly) {
            tl::expected<void, InsertionError> copied = co_await inserter->insert(text);
            if (copied) {
                const BlockedInsertionReason reason = self.fallbackReason(target.bundleIdentifier, attempts);
                self.log.info("fell back to copy only: skipped=%{public}ld postEventMissing=%{bool,public}d",
                         static_cast<long>(attempts.size()), postEventMissing(attempts));
                co_return InsertionOutcome::blocked(reason);
            }
            // Not "copied": nothing holds the text now but the caller.
            self.log.info("copy only failed as well: the clipboard refused the text");
            co_return InsertionOutcome::blocked(BlockedInsertionReason::copyFailed());
        }

        InsertionAvailability availability = co_await inserter->availability();
        if (availability != InsertionAvailability::available()) {
            const bool postMissing =
                availability == InsertionAvailability::unavailable(std::string(postEventAccessNotGranted));
            attempts.insert_or_assign(s, StrategyAttempt::skipped(availability));
            self.log.info("skipping %{public}s: available=false postEventMissing=%{bool,public}d", std::string(rawValue(s)),
                     postMissing);
            continue;
        }

        tl::expected<void, InsertionError> result = co_await inserter->insert(text);
        if (result) co_return InsertionOutcome::inserted(s);
        // A blocked error is final: the text does not go on to the next strategy, not even to the
        // clipboard. A password field reported by the typing inserter ends here.
        if (const auto* blocked = result.error().getIf<InsertionError::Blocked>())
            co_return InsertionOutcome::blocked(blocked->reason);
        // One failed entry makes postEventMissing false, even if all the others were skipped for
        // missing access.
        attempts.insert_or_assign(s, StrategyAttempt::failed());
        self.log.info("%{public}s failed (%{public}s), trying the next one", std::string(rawValue(s)),
                 describe(result.error()));
    }
    // Reached when no copy-only inserter is registered and everything else was skipped or failed.
    co_return InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable());
}

} // namespace quillotte
