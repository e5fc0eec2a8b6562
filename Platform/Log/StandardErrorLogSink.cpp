/*
 * Both write overloads build their text with lineBody and meet in writeLine, which adds the local
 * time and a newline and pushes bytes until all are out or an error stops it.
 */
#include "Platform/Log/StandardErrorLogSink.h"

#include <fmt/format.h>

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace quillotte::platform {

StandardErrorLogSink::StandardErrorLogSink(int fd, LogLevel minimum) : fd_(fd), minimum_(minimum) {}

// Relies on LogLevel being declared from least to most severe: a minimum of notice takes error but
// not info.
bool StandardErrorLogSink::accepts(LogLevel level) const { return level >= minimum_; }

std::string StandardErrorLogSink::lineBody(const LogEntry& entry) {
    return fmt::format("{} [{}:{}] {}", caseName(entry.level), entry.subsystem, entry.category, entry.message);
}

std::string StandardErrorLogSink::lineBody(const SignpostEntry& entry) {
    return fmt::format("info [{}:{}] {}", entry.subsystem, entry.category, describeSignpost(entry));
}

void StandardErrorLogSink::write(const LogEntry& entry) { writeLine(lineBody(entry)); }
void StandardErrorLogSink::write(const SignpostEntry& entry) { writeLine(lineBody(entry)); }

void StandardErrorLogSink::writeLine(const std::string& body) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // Integer division cuts to whole milliseconds, padded to three digits: 7900000 ns prints as
    // 007.
    std::string line = fmt::format("{}.{:03d} {}\n", std::string_view(stamp, length), now.tv_nsec / 1'000'000, body);

    std::lock_guard lock(mutex_);
    const char* data = line.data();
    std::size_t left = line.size();
    // One call may take only part of the line: 60 of 100 bytes leaves 40 for the next turn, still
    // under the lock.
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return; // nowhere left to report it
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

} // namespace quillotte::platform
