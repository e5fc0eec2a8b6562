#pragma once

#include "DictationCore/Support/Duration.h"
#include "Platform/Log/LogFormat.h"
#include "Platform/Log/LogSink.h"
#include "Platform/Log/SignpostInterval.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillotte::platform {

// Marks intervals and events for performance tools: each begin and end is a
// record in the log (see JournaldLogSink for its fields), and an end carries
// the interval's duration on CLOCK_BOOTTIME, so time asleep counts.
//
//   Signposter signposts("Session");
//   SignpostInterval head = signposts.beginInterval("head");
//   ...
//   signposts.endInterval(head);
//
// Immutable and cheap to copy; usable from any thread. Messages take the
// formats of LogFormat.h.
class Signposter {
public:
    // Nanoseconds on CLOCK_BOOTTIME; tests give a clock of their own.
    using Clock = std::function<std::int64_t()>;

    explicit Signposter(std::string category);
    Signposter(std::string subsystem, std::string category);
    // A signposter that writes only to `sink` (through LogRouter when null)
    // and reads `clock` (CLOCK_BOOTTIME when empty).
    Signposter(std::string subsystem, std::string category, std::shared_ptr<LogSink> sink, Clock clock);

    const std::string& subsystem() const { return subsystem_; }
    const std::string& category() const { return category_; }

    SignpostID makeSignpostID() const { return SignpostID::exclusive(); }

    SignpostInterval beginInterval(std::string_view name) const { return beginInterval(name, makeSignpostID()); }
    SignpostInterval beginInterval(std::string_view name, SignpostID id) const;
    template <Loggable... Args>
    SignpostInterval beginInterval(std::string_view name, SignpostID id, LogFormat<std::type_identity_t<Args>...> format,
                                   const Args&... args) const {
        const std::array<LogArgument, sizeof...(Args)> arguments{makeLogArgument(args)...};
        return begin(name, id, format.text(), arguments);
    }

    // Gives the interval's duration.
    Duration endInterval(const SignpostInterval& interval) const;
    template <Loggable... Args>
    Duration endInterval(const SignpostInterval& interval, LogFormat<std::type_identity_t<Args>...> format,
                         const Args&... args) const {
        const std::array<LogArgument, sizeof...(Args)> arguments{makeLogArgument(args)...};
        return end(interval, format.text(), arguments);
    }

    void emitEvent(std::string_view name) const { emitEvent(name, makeSignpostID()); }
    void emitEvent(std::string_view name, SignpostID id) const;
    template <Loggable... Args>
    void emitEvent(std::string_view name, SignpostID id, LogFormat<std::type_identity_t<Args>...> format,
                   const Args&... args) const {
        const std::array<LogArgument, sizeof...(Args)> arguments{makeLogArgument(args)...};
        event(name, id, format.text(), arguments);
    }

private:
    std::int64_t now() const;
    SignpostInterval begin(std::string_view name, SignpostID id, std::string_view format,
                           std::span<const LogArgument> arguments) const;
    Duration end(const SignpostInterval& interval, std::string_view format,
                 std::span<const LogArgument> arguments) const;
    void event(std::string_view name, SignpostID id, std::string_view format,
               std::span<const LogArgument> arguments) const;
    void send(const SignpostEntry& entry) const;

    std::string subsystem_;
    std::string category_;
    std::shared_ptr<LogSink> sink_;
    Clock clock_;
};

} // namespace quillotte::platform
