#pragma once

#include "Platform/Log/LogSink.h"

#include <mutex>
#include <string>

namespace quillotte::platform {

// Writes one line per message to a file descriptor (standard error in the
// app), each line whole under a lock so lines of two threads never mix:
//
//   2025-03-01 14:02:03.517 notice [com.zop.quillotte:Coordinator] message
class StandardErrorLogSink : public LogSink {
public:
    // The descriptor is not owned.
    explicit StandardErrorLogSink(int fd, LogLevel minimum = LogLevel::debug);

    bool accepts(LogLevel level) const override;
    void write(const LogEntry& entry) override;
    void write(const SignpostEntry& entry) override;

    // The line for a message, without the time stamp and the newline.
    static std::string lineBody(const LogEntry& entry);
    static std::string lineBody(const SignpostEntry& entry);

private:
    void writeLine(const std::string& body);

    const int fd_;
    const LogLevel minimum_;
    std::mutex mutex_;
};

} // namespace quillotte::platform
