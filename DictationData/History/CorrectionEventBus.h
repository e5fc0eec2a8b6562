#pragma once

#include "DictationData/Records/CorrectionEvent.h"

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/Uuid.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace quillotte {

// Hands every published correction to each subscriber that exists at the
// time; keeps no history. An actor on its executor; make it with make() so
// that ended subscriptions can find it (weakly) to remove themselves.
class CorrectionEventBus : public std::enable_shared_from_this<CorrectionEventBus> {
public:
    static std::shared_ptr<CorrectionEventBus> make(SerialExecutor& executor);
    // The process's bus, on a thread of its own; made on first use, never released.
    static const std::shared_ptr<CorrectionEventBus>& shared();

    // Yields a copy of the event into every subscriber's stream (whose buffer
    // is unbounded); never waits for a subscriber.
    Task<void> publish(CorrectionEvent event);
    // A new subscription: the events published from now on, in publish order,
    // until the subscriber cancels or drops the stream.
    Task<AsyncStream<CorrectionEvent>> events();

    // For tests: the subscriptions the bus holds.
    Task<std::size_t> subscriberCountForTesting();

private:
    explicit CorrectionEventBus(SerialExecutor& executor) : executor_(executor) {}
    static Task<void> removeSubscription(std::weak_ptr<CorrectionEventBus> bus, Uuid key);

    SerialExecutor& executor_;
    std::unordered_map<Uuid, AsyncStream<CorrectionEvent>::Continuation> continuations_;
};

} // namespace quillotte
