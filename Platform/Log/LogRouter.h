#pragma once

#include "Platform/Log/LogEntry.h"
#include "Platform/Log/LogLevel.h"
#include "Platform/Log/LogSink.h"

#include <memory>

namespace quillotte::platform {

// The process-wide destination of every logger and signposter that was not
// given a sink of its own: the system backend, plus any sinks added (tests
// add a capturing sink through ScopedLogCapture). Safe from any thread.
//
// The system backend is chosen on first use: standard error when the
// environment holds QUILLOTTE_LOG_STDERR=1 or no journal is listening,
// otherwise journald. It keeps messages from QUILLOTTE_LOG_LEVEL (debug,
// info, notice, error, fault; info when unset) upwards.
class LogRouter {
public:
    static bool isEnabled(LogLevel level);
    static void write(const LogEntry& entry);
    static void write(const SignpostEntry& entry);

    static std::shared_ptr<LogSink> systemSink();

    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);

    // While the count of silencers is above zero the system backend gets
    // nothing (tests that capture their log lines keep them out of the journal).
    static void silenceSystemSink();
    static void unsilenceSystemSink();
};

} // namespace quillotte::platform
