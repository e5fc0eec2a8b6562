#pragma once

#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/TaskGroup.h"
#include "DictationCore/Support/Cancelled.h"

#include <tl/expected.hpp>

#include <optional>
#include <utility>
#include <variant>

namespace quillotte {

// How a deadline race can fail: the operation's own error, the limit
// passing first, or the caller's cancellation ending the sleep first.
template <class E>
using DeadlineError = std::variant<E, TimedOut, Cancelled>;

namespace detail {

template <class T, class E>
using DeadlineResult = tl::expected<T, DeadlineError<E>>;

template <class T, class E>
Task<DeadlineResult<T, E>> deadlineOperation(Task<tl::expected<T, E>> operation) {
    tl::expected<T, E> outcome = co_await std::move(operation);
    if (!outcome) {
        DeadlineResult<T, E> failed(tl::unexpect, DeadlineError<E>(std::in_place_index<0>, std::move(outcome.error())));
        co_return failed;
    }
    if constexpr (std::is_void_v<T>) {
        co_return DeadlineResult<T, E>();
    } else {
        DeadlineResult<T, E> value(std::move(*outcome));
        co_return value;
    }
}

template <class T, class E>
Task<DeadlineResult<T, E>> deadlineSleeper(ContinuousClock* clock, Duration limit) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, limit);
    if (slept) {
        DeadlineResult<T, E> timedOut(tl::unexpect, DeadlineError<E>(std::in_place_index<1>, TimedOut{}));
        co_return timedOut;
    }
    DeadlineResult<T, E> cancelled(tl::unexpect, DeadlineError<E>(std::in_place_index<2>, Cancelled{}));
    co_return cancelled;
}

template <class T, class E>
Task<DeadlineResult<T, E>> deadlineRace(TaskGroup<DeadlineResult<T, E>>& group, ContinuousClock* clock,
                                        Duration limit, Task<tl::expected<T, E>> operation) {
    group.add(deadlineOperation<T, E>(std::move(operation)));
    group.add(deadlineSleeper<T, E>(clock, limit));
    std::optional<DeadlineResult<T, E>> first = co_await group.next();
    // Whatever won, the other child is cancelled; the group then waits for it.
    group.cancelAll();
    if (!first) {
        DeadlineResult<T, E> timedOut(tl::unexpect, DeadlineError<E>(std::in_place_index<1>, TimedOut{}));
        co_return timedOut;
    }
    co_return std::move(*first);
}

} // namespace detail

// Races `operation` against a sleep of `limit` on the continuous clock, as
// two children of one task group: the first to finish decides. Gives the
// operation's value or its own error, TimedOut when the limit passed first,
// or Cancelled when the caller was cancelled and the sleep ended first. It
// returns only after the losing child has ended, so an operation that ignores
// cancellation delays even a TimedOut until it finishes.
template <class T, class E>
Task<tl::expected<T, DeadlineError<E>>> runWithDeadline(ContinuousClock& clock, Duration limit,
                                                        Task<tl::expected<T, E>> operation) {
    using R = detail::DeadlineResult<T, E>;
    R result = co_await withTaskGroup<R>(&detail::deadlineRace<T, E>, &clock, limit, std::move(operation));
    co_return result;
}

} // namespace quillotte
