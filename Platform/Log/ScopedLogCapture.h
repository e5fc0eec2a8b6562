#pragma once

#include "Platform/Log/CapturingLogSink.h"

#include <memory>

namespace quillotte::platform {

// For tests: while it lives, every logger and signposter without a sink of
// its own also writes to a CapturingLogSink, and the system backend is
// silenced. Make it at the start of a test, before the code under test logs.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    CapturingLogSink& sink() const { return *sink_; }
    const CapturingLogSink* operator->() const { return sink_.get(); }
    CapturingLogSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<CapturingLogSink> sink_;
};

} // namespace quillotte::platform
