#pragma once

#include "Platform/Log/LogEntry.h"
#include "Platform/Log/LogLevel.h"

namespace quillotte::platform {

// Where log messages and signposts go. Sinks are called from any thread, at
// the same time, and must be safe for that.
class LogSink {
public:
    virtual ~LogSink() = default;

    // Whether messages of the level are kept; a logger skips rendering when
    // no sink takes the level.
    virtual bool accepts(LogLevel level) const {
        (void)level;
        return true;
    }
    virtual void write(const LogEntry& entry) = 0;
    virtual void write(const SignpostEntry& entry) = 0;
};

} // namespace quillotte::platform
