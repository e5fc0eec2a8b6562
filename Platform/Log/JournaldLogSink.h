#pragma once

#include "Platform/Log/LogSink.h"

#include <memory>
#include <string>
#include <vector>

namespace quillotte::platform {

// Sends messages and signposts to the systemd journal. Fields of every
// record: MESSAGE (private arguments hidden), PRIORITY (debug 7, info 6,
// notice 5, error 3, fault 2; signposts 6), SYSLOG_IDENTIFIER (the
// subsystem), CATEGORY and QUILLOTTE_LEVEL; signposts add SIGNPOST_NAME,
// SIGNPOST_PHASE, SIGNPOST_ID and, at an interval's end,
// SIGNPOST_DURATION_NSEC. Read them with
// `journalctl SYSLOG_IDENTIFIER=com.zop.quillotte -o verbose`.
class JournaldLogSink : public LogSink {
public:
    // None when no journal listens on this machine (no socket at
    // /run/systemd/journal/socket): containers and minimal systems.
    static std::shared_ptr<JournaldLogSink> create(LogLevel minimum = LogLevel::debug);

    bool accepts(LogLevel level) const override;
    void write(const LogEntry& entry) override;
    void write(const SignpostEntry& entry) override;

    // The journal fields of a record, "NAME=value" each, in sending order.
    static std::vector<std::string> fields(const LogEntry& entry);
    static std::vector<std::string> fields(const SignpostEntry& entry);

    static int priority(LogLevel level);

private:
    explicit JournaldLogSink(LogLevel minimum);

    const LogLevel minimum_;
};

} // namespace quillotte::platform
