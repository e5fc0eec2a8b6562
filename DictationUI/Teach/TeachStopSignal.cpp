/*
 * Lets one coroutine sleep until another stops the signal or its own task is cancelled. Both ways
 * of waking go through resumeWaiting() on the strand, where the wait's number decides whether
 * there is still anyone to resume.
 */
#include "DictationUI/Teach/TeachStopSignal.h"

#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"

#include <stop_token>

namespace quillotte {

// Suspends the waiting coroutine, already on the actor, in `waiting_`; a
// cancellation of its task hands the resumption back to the actor.
struct TeachStopSignal::Suspension {
    struct OnCancel {
        std::shared_ptr<TeachStopSignal> self;
        std::uint64_t number;
        void operator()() noexcept {
            self->executor_.post([self = self, number = number] { self->resumeWaiting(number); });
        }
    };

    std::shared_ptr<TeachStopSignal> self;
    std::optional<std::stop_callback<OnCancel>> onCancel;

    bool await_ready() const noexcept { return false; }

    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        if (self->hasStopped_) return false;
        TaskContext* context = handle.promise().context;
        // Each wait gets a fresh number, so a late cancellation of wait 1 cannot resume wait 2.
        // The waiter is stored before the callback is registered, because registering on an
        // already stopped token runs the callback at once.
        const std::uint64_t number = ++self->waits_;
        self->waiting_ = Waiting{handle, context, number};
        // A callback that runs at once only posts: nothing resumes before this
        // job of the actor has returned.
        onCancel.emplace(context->stopSource.get_token(), OnCancel{self, number});
        return true;
    }
    void await_resume() const noexcept {}
};

std::shared_ptr<TeachStopSignal> TeachStopSignal::make() {
    return std::shared_ptr<TeachStopSignal>(new TeachStopSignal(defaultPool()));
}

TeachStopSignal::TeachStopSignal(Executor& base) : executor_(base) {}

Task<void> TeachStopSignal::wait() { return waitOn(shared_from_this()); }

Task<void> TeachStopSignal::stop() { return stopOn(shared_from_this()); }

// Static with an owning pointer by value: the coroutine frame then keeps the signal alive while
// suspended, which a bare this would not do.
Task<void> TeachStopSignal::waitOn(std::shared_ptr<TeachStopSignal> self) {
    co_await hop(self->executor_);
    if (self->hasStopped_) co_return;
    Suspension suspension{self, std::nullopt};
    co_await suspension;
}

Task<void> TeachStopSignal::stopOn(std::shared_ptr<TeachStopSignal> self) {
    co_await hop(self->executor_);
    self->hasStopped_ = true;
    if (self->waiting_) self->resumeWaiting(self->waiting_->number);
}

void TeachStopSignal::resumeWaiting(std::uint64_t number) {
    if (!waiting_ || waiting_->number != number) return;
    // The slot is emptied before resuming, so a stop and a cancellation that both arrive resume
    // the handle once; resuming it twice would be undefined.
    const Waiting waiting = *waiting_;
    waiting_.reset();
    detail::resumeOn(executor_, waiting.context, waiting.handle);
}

} // namespace quillotte
