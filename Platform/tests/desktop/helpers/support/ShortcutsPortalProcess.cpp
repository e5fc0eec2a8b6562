#include "Platform/tests/desktop/helpers/support/ShortcutsPortalProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

extern char** environ;

namespace quillotte::testing {

std::unique_ptr<ShortcutsPortalProcess> ShortcutsPortalProcess::start() {
    int fromChild[2];
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::string program = QUILLOTTE_TEST_SHORTCUTS_PORTAL;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without this the parent would itself hold the write end open, and a portal that died early
    // would be noticed only by the time limit.
    close(fromChild[1]);
    if (spawned != 0) {
        ADD_FAILURE() << "could not start " << program << ": " << std::strerror(spawned);
        close(fromChild[0]);
        return nullptr;
    }
    std::unique_ptr<ShortcutsPortalProcess> process(new ShortcutsPortalProcess(pid, fromChild[0]));
    // On failure the object already owns the child, so returning null here also ends and reaps it.
    if (!process->waitForLine("ready", 30'000)) {
        ADD_FAILURE() << "the stand-in portal did not come up";
        return nullptr;
    }
    return process;
}

ShortcutsPortalProcess::~ShortcutsPortalProcess() {
    close(output_);
    // Each signal gets about two seconds (100 times 20 ms) to take effect; the wait after the loop
    // then blocks until the child is reaped, so no zombie is left.
    for (int signal : {SIGTERM, SIGKILL}) {
        kill(pid_, signal);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    waitpid(pid_, nullptr, 0);
}

bool ShortcutsPortalProcess::waitUntilBound(int timeoutMs) { return waitForLine("bound", timeoutMs); }

bool ShortcutsPortalProcess::waitForLine(const std::string& prefix, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // Lines already buffered are looked at before more is read. A line that does not match is
        // dropped for good, while those after a match stay for the next call, so each binding is
        // reported once.
        for (std::size_t newline; (newline = pending_.find('\n')) != std::string::npos;) {
            const std::string line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            if (line.rfind(prefix, 0) == 0) {
                // The "ready" line is stored here as well, until the first "bound" line replaces
                // it.
                lastLine_ = line;
                return true;
            }
        }
        // Polled at least once, so a time-out of 0 asks without waiting.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{output_, POLLIN, 0};
        // Clamped at 0 because a negative time-out would make poll wait without limit.
        if (poll(&p, 1, int(std::max<std::int64_t>(left.count(), 0))) <= 0) return false;
        char buffer[256];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending_.append(buffer, std::size_t(n));
    }
}

bool ShortcutsPortalProcess::call(const char* method, const char* id) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    constexpr const char* destination = "org.freedesktop.portal.Desktop";
    constexpr const char* path = "/org/freedesktop/portal/desktop";
    constexpr const char* interface = "com.zop.quillotte.TestShortcutsPortal";
    // The signature must match what is passed: "s" with an id, empty without one. Each call opens
    // a connection of its own and closes it again.
    const int r = id ? sd_bus_call_method(bus, destination, path, interface, method, &error, nullptr, "s", id)
                     : sd_bus_call_method(bus, destination, path, interface, method, &error, nullptr, "");
    if (r < 0) ADD_FAILURE() << "the stand-in portal's " << method << ": " << (error.message ? error.message : "");
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    return r >= 0;
}

} // namespace quillotte::testing
