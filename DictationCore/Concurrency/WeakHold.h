#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quillotte {

// A task that holds X weakly takes std::weak_ptr<X> by value (never a member
// coroutine over a raw this, never a reference parameter), locks it again
// after every co_await, keeps the shared_ptr only between two suspension
// points and ends quietly once X is gone:
//
//   static Task<void> holdTimer(std::weak_ptr<Coordinator> weak, ContinuousClock* clock, Duration wait) {
//       auto slept = co_await sleep(*clock, wait);
//       if (!slept || isCancelled()) co_return;
//       withStrong(weak, [](Coordinator& c) { c.holdTimerFired(); });
//   }
template <class T>
std::weak_ptr<T> weakly(const std::shared_ptr<T>& strong) {
    return strong;
}

// Runs fn(X&) when X still exists. Returns whether it ran (or fn's result
// wrapped in an optional when it returns one).
template <class T, class F>
auto withStrong(const std::weak_ptr<T>& weak, F&& fn) {
    using R = std::invoke_result_t<F&, T&>;
    std::shared_ptr<T> strong = weak.lock();
    if constexpr (std::is_void_v<R>) {
        if (!strong) return false;
        std::forward<F>(fn)(*strong);
        return true;
    } else {
        if (!strong) return std::optional<R>();
        return std::optional<R>(std::forward<F>(fn)(*strong));
    }
}

} // namespace quillotte
