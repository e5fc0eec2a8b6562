/*
 * Serves one sd-bus connection from a background thread. open() connects and makes the eventfd,
 * start() launches run(), and run() alternates between dispatching under the mutex and sleeping in
 * poll without it, so other threads get their turn at the bus. A bus error makes run() set lost_
 * and leave, but the connection stays open until the destructor.
 */
#include "Platform/Workspace/SdBusLoop.h"

#include <systemd/sd-bus.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace quillotte::platform {

tl::expected<std::unique_ptr<SdBusLoop>, std::string> SdBusLoop::open(Bus which) {
    sd_bus* bus = nullptr;
    const int r = which == Bus::session ? sd_bus_open_user(&bus) : sd_bus_open_system(&bus);
    if (r < 0) {
        return tl::unexpected(std::string(which == Bus::session ? "no session bus: " : "no system bus: ") +
                              std::strerror(-r));
    }
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        sd_bus_flush_close_unref(bus);
        return tl::unexpected(std::string("no eventfd: ") + std::strerror(errno));
    }
    return std::unique_ptr<SdBusLoop>(new SdBusLoop(bus, wake));
}

SdBusLoop::~SdBusLoop() {
    // Set before the write, so the woken thread finds it true. The eventfd keeps its count, so the
    // wake also reaches a thread that has not entered poll yet.
    stop_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
    if (thread_.joinable()) thread_.join();
    {
        std::lock_guard lock(mutex_);
        sd_bus_flush_close_unref(bus_);
    }
    ::close(wakeFd_);
}

void SdBusLoop::start() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { run(); });
}

void SdBusLoop::run() {
    while (!stop_) {
        int fd = -1;
        short events = 0;
        std::uint64_t deadline = UINT64_MAX;
        {
            std::lock_guard lock(mutex_);
            int processed = 0;
            // One call does a limited piece of work and returns above zero while there may be
            // more, so it repeats until idle. Checking stop_ keeps a busy bus from holding up the
            // destructor.
            do {
                processed = sd_bus_process(bus_, nullptr);
            } while (processed > 0 && !stop_);
            if (processed < 0) {
                lost_ = true;
                return;
            }
            fd = sd_bus_get_fd(bus_);
            events = static_cast<short>(sd_bus_get_events(bus_));
            sd_bus_get_timeout(bus_, &deadline);
        }
        if (fd < 0) {
            lost_ = true;
            return;
        }
        // No deadline: wait for the bus or the eventfd, however long.
        int waitMs = -1;
        if (deadline != UINT64_MAX) {
            // The deadline is an absolute monotonic time in microseconds, while poll takes
            // milliseconds from now. Rounding up avoids waking just short of it and spinning: 1500
            // us ahead gives (1500 + 999) / 1000 = 2 ms. The cap of 60000 ms costs no more than an
            // extra round.
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const std::uint64_t nowUs = std::uint64_t(now.tv_sec) * 1000000u + std::uint64_t(now.tv_nsec) / 1000u;
            waitMs = deadline <= nowUs ? 0 : int(std::min<std::uint64_t>((deadline - nowUs + 999) / 1000, 60000));
        }
        pollfd fds[2] = {{fd, events, 0}, {wakeFd_, POLLIN, 0}};
        ::poll(fds, 2, waitMs);
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(wakeFd_, &count, sizeof count);
        }
    }
}

} // namespace quillotte::platform
