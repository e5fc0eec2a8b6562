/*
 * Blocks in poll on two descriptors, the queue's timerfd and an eventfd used for stopping, and has
 * the queue post what is due. The destructor writes to the eventfd, which ends the wait, and
 * closes it only after the join.
 */
#include "DictationCore/Concurrency/TimerThread.h"

#include "DictationCore/Concurrency/TimerfdTimerQueue.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace quillotte {

TimerThread::TimerThread(TimerfdTimerQueue& queue, std::string name)
    : queue_(queue), name_(std::move(name)), stopFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (stopFd_ < 0) {
        std::perror("eventfd");
        std::abort();
    }
    thread_ = std::thread([this] { run(); });
}

TimerThread::~TimerThread() {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(stopFd_, &one, sizeof one);
    thread_.join();
    ::close(stopFd_);
}

void TimerThread::run() {
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    for (;;) {
        pollfd fds[2] = {{queue_.fd(), POLLIN, 0}, {stopFd_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Stopping is checked first, so when both descriptors are ready the due timers stay
        // unposted.
        if (fds[1].revents != 0) return;
        if (fds[0].revents != 0) queue_.processExpired();
    }
}

} // namespace quillotte
