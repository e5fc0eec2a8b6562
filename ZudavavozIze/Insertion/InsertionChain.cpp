#include "ZudavavozIze/Insertion/InsertionChain.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Insertion/InsertionDenyList.h"

#include <algorithm>
#include <set>

namespace quillotte {

namespace {

constexpr std::string_view postEventReason = "postEventAccessNotGranted";

bool isPostEventMissing(const InsertionAvailability& availability) {
    const auto* unavailable = std::get_if<InsertionAvailability::Unavailable>(&availability.value);
    return unavailable && unavailable->reason == postEventReason;
}

struct Attempt {
    bool skipped = false;
    bool postEventMissing = false;
};

} // namespace

std::vector<InsertionStrategy> InsertionChain::orderedStrategies(const std::optional<std::string>& bundleIdentifier) const {
    using S = InsertionStrategy;
    if (copyOnlyMode) return {S::copyOnly};
    S first = defaultStrategy;
    auto entry = bundleIdentifier ? overrides.find(*bundleIdentifier) : overrides.end();
    if (entry != overrides.end()) {
        first = entry->second;
    } else if (bundleIdentifier && InsertionDenyList::contains(std::string_view(*bundleIdentifier))) {
        return {S::copyOnly};
    }
    if (first == S::copyOnly) return {S::copyOnly};
    std::set<S> registered;
    for (const auto& inserter : inserters) registered.insert(inserter->strategy());
    const S fallback = registered.contains(S::appleScript) ? S::appleScript : S::typedUnicode;
    std::vector<S> order{first};
    if (first != S::paste) order.push_back(S::paste);
    if (std::find(order.begin(), order.end(), fallback) == order.end()) order.push_back(fallback);
    order.push_back(S::copyOnly);
    std::erase_if(order, [&](S s) { return !registered.contains(s); });
    return order;
}

Task<InsertionOutcome> InsertionChain::insert(std::string text, InsertionTarget target) const {
    // Copies: the chain is a value and the task may outlive the caller's copy.
    const InsertionChain chain = *this;
    const std::vector<InsertionStrategy> order = chain.orderedStrategies(target.bundleIdentifier);
    std::map<InsertionStrategy, Attempt> attempts;
    for (InsertionStrategy strategy : order) {
        if (isCancelled()) co_return InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable());
        std::shared_ptr<TextInserter> inserter;
        for (const auto& candidate : chain.inserters) {
            if (candidate->strategy() == strategy) {
                inserter = candidate;
                break;
            }
        }
        if (!inserter) continue;
        if (strategy == InsertionStrategy::copyOnly) {
            tl::expected<void, InsertionError> copied = co_await inserter->insert(text);
            if (!copied) {
                chain.log.info("copy only failed as well: the clipboard refused the text");
                co_return InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable());
            }
            const bool postEventMissing =
                !attempts.empty() && std::all_of(attempts.begin(), attempts.end(), [](const auto& entry) {
                    return entry.second.skipped && entry.second.postEventMissing;
                });
            chain.log.info("fell back to copy only: skipped=%{public}ld postEventMissing=%{bool,public}d",
                           static_cast<long>(attempts.size()), postEventMissing);
            const auto& id = target.bundleIdentifier;
            auto entry = id ? chain.overrides.find(*id) : chain.overrides.end();
            if (chain.copyOnlyMode) co_return InsertionOutcome::blocked(BlockedInsertionReason::copyOnlyMode());
            if (id && ((entry != chain.overrides.end() && entry->second == InsertionStrategy::copyOnly) ||
                       (entry == chain.overrides.end() && InsertionDenyList::contains(std::string_view(*id))))) {
                co_return InsertionOutcome::blocked(BlockedInsertionReason::appOnDenyList(*id));
            }
            if (postEventMissing) co_return InsertionOutcome::blocked(BlockedInsertionReason::postEventNotGranted());
            co_return InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable());
        }
        InsertionAvailability availability = co_await inserter->availability();
        if (!std::holds_alternative<InsertionAvailability::Available>(availability.value)) {
            const bool missing = isPostEventMissing(availability);
            attempts[strategy] = Attempt{true, missing};
            chain.log.info("skipping %{public}s: available=false postEventMissing=%{bool,public}d",
                           std::string(rawValue(strategy)), missing);
            continue;
        }
        tl::expected<void, InsertionError> inserted = co_await inserter->insert(text);
        if (inserted) co_return InsertionOutcome::inserted(strategy);
        if (const auto* blocked = inserted.error().getIf<InsertionError::Blocked>()) {
            co_return InsertionOutcome::blocked(blocked->reason);
        }
        attempts[strategy] = Attempt{false, false};
        chain.log.info("%{public}s failed (%{public}s), trying the next one", std::string(rawValue(strategy)),
                       std::string(caseName(inserted.error())));
    }
    co_return InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable());
}

} // namespace quillotte
