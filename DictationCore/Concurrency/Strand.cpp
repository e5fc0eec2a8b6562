/*
 * Serializes jobs by keeping at most one drain on the base executor: post() starts it when none is
 * scheduled, and it re-posts itself after each full batch. Drains share ownership of State, so one
 * may still run after the Strand is gone and finds closed set.
 */
#include "DictationCore/Concurrency/Strand.h"

#include <deque>
#include <mutex>

namespace quillotte {

struct Strand::State {
    Executor& base;
    Strand* owner;
    std::mutex mutex;
    std::deque<Job> jobs;
    bool scheduled = false;
    bool closed = false;

    State(Executor& b, Strand* o) : base(b), owner(o) {}

    // Runs a batch, then yields the pool thread to others.
    static void drain(const std::shared_ptr<State>& self) {
        constexpr int batch = 64;
        for (int i = 0; i < batch; ++i) {
            Job job;
            {
                std::lock_guard lock(self->mutex);
                if (self->closed || self->jobs.empty()) {
                    self->scheduled = false;
                    return;
                }
                job = std::move(self->jobs.front());
                self->jobs.pop_front();
            }
            ExecutorScope scope(self->owner);
            job();
        }
        // scheduled stays true, so post() only queues meanwhile. With 130 jobs waiting, three
        // drains run 64, 64 and 2.
        self->base.post([self] { drain(self); });
    }
};

Strand::Strand(Executor& base) : state_(std::make_shared<State>(base, this)) {}

Strand::~Strand() {
    // Declared before the lock, so the dropped jobs are destroyed after the mutex is released.
    std::deque<Job> dropped;
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
    dropped.swap(state_->jobs);
}

void Strand::post(Job job) {
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(std::move(job));
        if (state_->scheduled || state_->closed) return;
        state_->scheduled = true;
    }
    state_->base.post([self = state_] { State::drain(self); });
}

} // namespace quillotte
