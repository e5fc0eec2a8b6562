#pragma once

#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/Task.h"

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>

namespace quillotte {

// The one-shot signal that ends one take: the recorder waits on it, the
// record button stops it. An actor of its own (a strand over the default
// pool), so a stop from the button's task and the recorder's wait never race
// on its state. A stop before the wait makes the wait return at once; once
// stopped it stays stopped. One waiter at a time: each take gets a signal of
// its own, and a second wait replaces the first.
class TeachStopSignal : public std::enable_shared_from_this<TeachStopSignal> {
public:
    static std::shared_ptr<TeachStopSignal> make();
    TeachStopSignal(const TeachStopSignal&) = delete;
    TeachStopSignal& operator=(const TeachStopSignal&) = delete;

    // Returns once the signal is stopped, or when the waiting task is
    // cancelled: the recorder cancels its watch when a take ends by itself,
    // and that watch must not stay suspended on a signal nobody will stop.
    Task<void> wait();
    // Stops the signal and resumes the waiter; a second stop changes nothing.
    Task<void> stop();

private:
    explicit TeachStopSignal(Executor& base);

    struct Waiting {
        std::coroutine_handle<> handle;
        TaskContext* context = nullptr;
        std::uint64_t number = 0;
    };
    struct Suspension;

    static Task<void> waitOn(std::shared_ptr<TeachStopSignal> self);
    static Task<void> stopOn(std::shared_ptr<TeachStopSignal> self);
    // On the actor: resumes the waiter numbered `number` if it still waits.
    void resumeWaiting(std::uint64_t number);

    Strand executor_;
    // Touched only on executor_.
    std::optional<Waiting> waiting_;
    bool hasStopped_ = false;
    std::uint64_t waits_ = 0;
};

} // namespace quillotte
