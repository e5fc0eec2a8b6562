#pragma once

#include "Platform/Log/LogSink.h"

#include <mutex>
#include <string_view>
#include <vector>

namespace quillotte::platform {

// The logging fake: keeps every message and signpost in memory, in arrival
// order, so tests can assert exact log lines. Safe from any thread. Give it to
// a Logger directly, or install it process-wide with ScopedLogCapture.
class CapturingLogSink : public LogSink {
public:
    void write(const LogEntry& entry) override;
    void write(const SignpostEntry& entry) override;

    std::vector<LogEntry> entries() const;
    std::vector<LogEntry> entries(std::string_view category) const;
    // The shown (private-hidden) messages of one category, in order.
    std::vector<std::string> messages(std::string_view category) const;
    std::vector<SignpostEntry> signposts() const;
    std::vector<SignpostEntry> signposts(std::string_view category) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    std::vector<SignpostEntry> signposts_;
};

} // namespace quillotte::platform
