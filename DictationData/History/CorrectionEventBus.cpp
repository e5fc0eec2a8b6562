/*
 * Passes each published correction to the live subscriptions, held as stream continuations under
 * random keys. Every access to that map first hops to the bus's executor, which keeps it
 * consistent without a lock. A stream that ends starts the removal of its own entry.
 */
#include "DictationData/History/CorrectionEventBus.h"

#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/ThreadExecutor.h"

namespace quillotte {

std::shared_ptr<CorrectionEventBus> CorrectionEventBus::make(SerialExecutor& executor) {
    // make_shared cannot reach the private constructor.
    return std::shared_ptr<CorrectionEventBus>(new CorrectionEventBus(executor));
}

const std::shared_ptr<CorrectionEventBus>& CorrectionEventBus::shared() {
    // Never deleted, so the executor outlives the bus, which only refers to it.
    static ThreadExecutor* const thread = new ThreadExecutor("correction-bus");
    static const std::shared_ptr<CorrectionEventBus> bus = make(*thread);
    return bus;
}

Task<void> CorrectionEventBus::publish(CorrectionEvent event) {
    co_await hop(executor_);
    for (const auto& [key, continuation] : continuations_) continuation.yield(event);
}

Task<AsyncStream<CorrectionEvent>> CorrectionEventBus::events() {
    co_await hop(executor_);
    const Uuid key = Uuid::random();
    auto parts = AsyncStream<CorrectionEvent>::make(AsyncStream<CorrectionEvent>::Buffering::unbounded());
    std::weak_ptr<CorrectionEventBus> weak = weak_from_this();
    // A strong capture could keep the bus alive through its own map.
    parts.continuation.onTermination([weak, key](auto) { spawnDetached(defaultPool(), removeSubscription(weak, key)); });
    continuations_.emplace(key, std::move(parts.continuation));
    co_return std::move(parts.stream);
}

Task<void> CorrectionEventBus::removeSubscription(std::weak_ptr<CorrectionEventBus> bus, Uuid key) {
    // Keeps the bus alive across the hop and the erase.
    auto strong = bus.lock();
    if (!strong) co_return;
    co_await hop(strong->executor_);
    strong->continuations_.erase(key);
}

Task<std::size_t> CorrectionEventBus::subscriberCountForTesting() {
    co_await hop(executor_);
    co_return continuations_.size();
}

} // namespace quillotte
