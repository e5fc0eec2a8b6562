/*
 * Runs posted jobs on one thread, which serves the queue from construction until the destructor
 * stops it.
 */
#include "DictationCore/Concurrency/ThreadExecutor.h"

#include <pthread.h>

namespace quillotte {

// thread_ is declared last, so queue_ and name_ are ready before run() uses them.
ThreadExecutor::ThreadExecutor(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {}

ThreadExecutor::~ThreadExecutor() {
    queue_.stop();
    thread_.join();
}

void ThreadExecutor::post(Job job) { queue_.push(std::move(job)); }

bool ThreadExecutor::isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

void ThreadExecutor::run() {
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    ExecutorScope scope(this);
    queue_.serve();
}

} // namespace quillotte
