/*
 * Silences the system backend before adding the sink and removes the sink before unsilencing, so
 * captured lines stay out of it.
 */
#include "Platform/Log/ScopedLogCapture.h"

#include "Platform/Log/LogRouter.h"

namespace quillotte::platform {

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CapturingLogSink>()) {
    LogRouter::silenceSystemSink();
    LogRouter::addSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
    LogRouter::removeSink(sink_);
    LogRouter::unsilenceSystemSink();
}

} // namespace quillotte::platform
