#pragma once

#include "DictationCore/Support/Duration.h"
#include "DictationCore/Support/Enumeration.h"
#include "Platform/Log/LogLevel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quillotte::platform {

// One log message as it reaches the sinks.
struct LogEntry {
    std::string subsystem;
    std::string category;
    LogLevel level = LogLevel::notice;
    std::string message;         // private arguments hidden: what the journal and standard error get
    std::string revealedMessage; // every argument shown: only the capturing sink keeps it
    std::string format;

    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

enum class SignpostPhase { begin, end, event };

// One signpost record: the beginning or end of an interval, or a single event.
struct SignpostEntry {
    std::string subsystem;
    std::string category;
    std::string name;
    SignpostPhase phase = SignpostPhase::event;
    std::uint64_t id = 0;
    std::string message; // private arguments hidden, as for LogEntry
    std::string revealedMessage;
    std::int64_t timeNanoseconds = 0;  // on CLOCK_BOOTTIME
    std::optional<Duration> duration; // an interval's end only

    friend bool operator==(const SignpostEntry&, const SignpostEntry&) = default;
};

// The one-line text of a signpost record that the text backends write, e.g.
// `signpost end "session" id 3 after 0.250000000 s: finished`.
std::string describeSignpost(const SignpostEntry& entry);

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::SignpostPhase> {
    using P = quillotte::platform::SignpostPhase;
    static constexpr std::array entries{EnumEntry{P::begin, "begin"}, EnumEntry{P::end, "end"},
                                        EnumEntry{P::event, "event"}};
};
