#pragma once

#include "Platform/Log/LogFormat.h"
#include "Platform/Log/LogLevel.h"
#include "Platform/Log/LogSink.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillotte::platform {

// A handle on the log for one component: a subsystem ("com.zop.quillotte"
// unless given) and a category ("Coordinator", "History", ...). Cheap to copy,
// immutable, usable from any thread.
//
//   Logger log("InsertionChain");
//   log.info("inserted %{public}ld characters through Accessibility", count);
//
// Formats are described in LogFormat.h. A logger made with a sink writes
// only there; otherwise it writes through LogRouter.
class Logger {
public:
    static constexpr std::string_view defaultSubsystem = "com.zop.quillotte";

    explicit Logger(std::string category);
    Logger(std::string subsystem, std::string category);
    Logger(std::string subsystem, std::string category, std::shared_ptr<LogSink> sink);

    const std::string& subsystem() const { return subsystem_; }
    const std::string& category() const { return category_; }

    bool isEnabled(LogLevel level) const;

    template <Loggable... Args>
    void log(LogLevel level, LogFormat<std::type_identity_t<Args>...> format, const Args&... args) const {
        if (!isEnabled(level)) return;
        const std::array<LogArgument, sizeof...(Args)> arguments{makeLogArgument(args)...};
        emit(level, format.text(), arguments);
    }

    template <Loggable... Args>
    void debug(LogFormat<std::type_identity_t<Args>...> format, const Args&... args) const {
        log(LogLevel::debug, format, args...);
    }
    template <Loggable... Args>
    void info(LogFormat<std::type_identity_t<Args>...> format, const Args&... args) const {
        log(LogLevel::info, format, args...);
    }
    template <Loggable... Args>
    void notice(LogFormat<std::type_identity_t<Args>...> format, const Args&... args) const {
        log(LogLevel::notice, format, args...);
    }
    template <Loggable... Args>
    void error(LogFormat<std::type_identity_t<Args>...> format, const Args&... args) const {
        log(LogLevel::error, format, args...);
    }
    template <Loggable... Args>
    void fault(LogFormat<std::type_identity_t<Args>...> format, const Args&... args) const {
        log(LogLevel::fault, format, args...);
    }

private:
    void emit(LogLevel level, std::string_view format, std::span<const LogArgument> arguments) const;

    std::string subsystem_;
    std::string category_;
    std::shared_ptr<LogSink> sink_;
};

} // namespace quillotte::platform
