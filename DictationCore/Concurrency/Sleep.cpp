/*
 * Suspends a coroutine until a clock timer fires or its task is cancelled, whichever comes first.
 * Both paths call decide() on one shared SleepState, and only the first call counts. await_suspend
 * sets the timer, then the stop callback, then armed; a decision made before armed is set is
 * handled by await_suspend itself, which continues the coroutine without suspending.
 */
#include "DictationCore/Concurrency/Sleep.h"

#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

namespace quillotte {

namespace {

// Decided once, by the timer or by cancellation; the coroutine is resumed
// only after await_suspend has armed both, so neither touches a frame that
// is still being set up.
struct SleepState {
    std::mutex mutex;
    bool decided = false;
    bool armed = false;
    bool cancelled = false;
    std::coroutine_handle<> handle;
    Executor* executor = nullptr;
    TaskContext* context = nullptr;
    ContinuousClock* clock = nullptr;
    TimerId timer;

    // Returns true when the caller must resume the coroutine.
    bool decide(bool byCancellation) {
        std::lock_guard lock(mutex);
        if (decided) return false;
        decided = true;
        cancelled = byCancellation;
        // False before arming ends: await_suspend is still running and will find decided set.
        return armed;
    }
};

struct SleepAwaiter {
    struct OnCancel {
        std::shared_ptr<SleepState> state;
        void operator()() noexcept {
            if (state->decide(true)) {
                // The timer id was stored before armed was set, so it is valid here.
                state->clock->cancelTimer(state->timer);
                detail::resumeOn(*state->executor, state->context, state->handle);
            }
        }
    };

    SleepAwaiter(ContinuousClock& c, Instant d) : clock(c), deadline(d) {}

    ContinuousClock& clock;
    Instant deadline;
    std::shared_ptr<SleepState> state = std::make_shared<SleepState>();
    std::optional<std::stop_callback<OnCancel>> onCancel;

    bool await_ready() const noexcept { return false; }

    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        TaskContext* context = handle.promise().context;
        std::stop_token token = context->stopSource.get_token();
        // Already cancelled: returning false continues the coroutine at once, with no timer
        // scheduled.
        if (token.stop_requested()) {
            state->cancelled = true;
            return false;
        }
        // Filled in before scheduling, because the timer job may run on another thread before
        // scheduleAt returns.
        state->handle = handle;
        state->executor = context->executor;
        state->context = context;
        state->clock = &clock;
        // The job holds the shared state, not the awaiter, so one that runs after a cancellation
        // finds decided set and never touches the frame.
        state->timer = clock.scheduleAt(deadline, *context->executor, [s = state] {
            if (s->decide(false)) {
                detail::CurrentTaskScope scope(s->context);
                s->handle.resume();
            }
        });
        // If stop was requested since the check above, OnCancel runs inside this call; armed is
        // still false, so it only records the decision.
        onCancel.emplace(token, OnCancel{state});
        bool decidedWhileArming;
        {
            std::lock_guard lock(state->mutex);
            state->armed = true;
            decidedWhileArming = state->decided;
        }
        if (!decidedWhileArming) return true; // from here on the frame may already be resumed elsewhere
        // OnCancel skipped cancelTimer in this case, so the timer is removed here.
        if (state->cancelled) clock.cancelTimer(state->timer);
        return false;
    }

    tl::expected<void, Cancelled> await_resume() const {
        if (state->cancelled) return tl::make_unexpected(Cancelled{});
        return {};
    }
};

} // namespace

Task<tl::expected<void, Cancelled>> sleepUntil(ContinuousClock& clock, Instant deadline) {
    tl::expected<void, Cancelled> result = co_await SleepAwaiter{clock, deadline};
    co_return result;
}

Task<tl::expected<void, Cancelled>> sleep(ContinuousClock& clock, Duration duration) {
    const Instant deadline = clock.now() + duration;
    tl::expected<void, Cancelled> result = co_await SleepAwaiter{clock, deadline};
    co_return result;
}

} // namespace quillotte
