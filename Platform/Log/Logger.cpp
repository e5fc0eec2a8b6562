/*
 * Stores a logger's names and optional sink, and turns a message that passed the level check into
 * a LogEntry for that sink or LogRouter.
 */
#include "Platform/Log/Logger.h"

#include "Platform/Log/LogRouter.h"

namespace quillotte::platform {

Logger::Logger(std::string category) : Logger(std::string(defaultSubsystem), std::move(category)) {}

Logger::Logger(std::string subsystem, std::string category)
    : subsystem_(std::move(subsystem)), category_(std::move(category)) {}

Logger::Logger(std::string subsystem, std::string category, std::shared_ptr<LogSink> sink)
    : subsystem_(std::move(subsystem)), category_(std::move(category)), sink_(std::move(sink)) {}

bool Logger::isEnabled(LogLevel level) const {
    return sink_ ? sink_->accepts(level) : LogRouter::isEnabled(level);
}

// log() calls this only after isEnabled(), so a given sink is not asked about the level again; the
// entry carries the unrendered format beside the message.
void Logger::emit(LogLevel level, std::string_view format, std::span<const LogArgument> arguments) const {
    RenderedLogMessage rendered = renderLogMessage(format, arguments);
    const LogEntry entry{subsystem_, category_, level, std::move(rendered.message), std::move(rendered.revealed),
                         std::string(format)};
    if (sink_) sink_->write(entry);
    else LogRouter::write(entry);
}

} // namespace quillotte::platform
