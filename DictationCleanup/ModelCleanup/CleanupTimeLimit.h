#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/Duration.h"

#include <tl/expected.hpp>

#include <optional>
#include <utility>
#include <variant>

namespace quillotte {

// What a race against the clock gave: the operation's result, or the limit.
template <class T>
struct TimedOutcome {
    struct TimedOut {
        friend bool operator==(TimedOut, TimedOut) = default;
    };
    std::variant<T, TimedOut> value;

    static TimedOutcome of(T result) { return {std::variant<T, TimedOut>(std::in_place_index<0>, std::move(result))}; }
    static TimedOutcome timedOut() { return {std::variant<T, TimedOut>(std::in_place_index<1>)}; }
    bool isTimedOut() const { return value.index() == 1; }
    const T* result() const { return std::get_if<0>(&value); }
    T* result() { return std::get_if<0>(&value); }
};

namespace detail {

// One event of a race; the first one decides.
template <class T, class E>
using RaceEvent = std::variant<T, E, std::monostate>;

template <class T, class E>
Task<void> raceOperation(Task<tl::expected<T, E>> operation,
                         typename AsyncStream<RaceEvent<T, E>>::Continuation continuation) {
    tl::expected<T, E> outcome = co_await std::move(operation);
    if (outcome) {
        continuation.yield(RaceEvent<T, E>(std::in_place_index<0>, std::move(*outcome)));
    } else {
        continuation.yield(RaceEvent<T, E>(std::in_place_index<1>, std::move(outcome.error())));
    }
}

template <class T, class E>
Task<void> raceClock(ContinuousClock* clock, Duration limit,
                     typename AsyncStream<RaceEvent<T, E>>::Continuation continuation) {
    // A cancelled sleep also reports the limit; by then the race has its answer.
    (void)co_await sleep(*clock, limit);
    continuation.yield(RaceEvent<T, E>(std::in_place_index<2>));
}

} // namespace detail

// The time limit of a language-model clean-up and the race that enforces it.
struct CleanupTimeLimit {
    static constexpr Duration baseTimeout = milliseconds(2500);
    static constexpr Duration perExtraWord = milliseconds(60);
    static constexpr Duration maximumTimeout = seconds(7);
    static constexpr long wordsInBaseTime = 25;

    // 2.5 s, plus 60 ms per word beyond 25, at most 7 s.
    static Duration timeout(long wordCount);

    // Runs `operation` and a sleep of `limit` on `clock` as two unstructured
    // tasks on the default pool. The first event decides: the operation's
    // value, its own error, or TimedOut; both tasks are then cancelled and
    // the race returns at once, without waiting for a late operation (whose
    // result is dropped). A cancelled caller gets TimedOut.
    template <class T, class E>
    [[nodiscard]] static Task<tl::expected<TimedOutcome<T>, E>> race(Duration limit, ContinuousClock& clock,
                                                                     Task<tl::expected<T, E>> operation) {
        using Event = detail::RaceEvent<T, E>;
        // The first event is kept, not the newest, as a plainly wrong result: an answer that came in time would be
        // replaced by the limit firing before this task reads it.
        typename AsyncStream<Event>::Parts parts = AsyncStream<Event>::make(StreamBuffering::bufferingOldest(1));
        AsyncStream<Event> stream = std::move(parts.stream);
        typename AsyncStream<Event>::Continuation continuation = std::move(parts.continuation);
        TaskHandle<void> operationTask =
            spawn(defaultPool(), detail::raceOperation<T, E>(std::move(operation), continuation));
        TaskHandle<void> clockTask = spawn(defaultPool(), detail::raceClock<T, E>(&clock, limit, continuation));
        std::optional<Event> first = co_await stream.next();
        operationTask.cancel();
        clockTask.cancel();
        continuation.finish();
        if (first && first->index() == 0)
            co_return TimedOutcome<T>::of(std::move(std::get<0>(*first)));
        if (first && first->index() == 1) co_return tl::unexpected(std::move(std::get<1>(*first)));
        co_return TimedOutcome<T>::timedOut();
    }
};

} // namespace quillotte
