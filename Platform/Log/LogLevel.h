#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte::platform {

// The levels of a log message, from the least to the most severe. `notice`
// is the default level.
enum class LogLevel { debug, info, notice, error, fault };

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::LogLevel> {
    using L = quillotte::platform::LogLevel;
    static constexpr std::array entries{EnumEntry{L::debug, "debug"}, EnumEntry{L::info, "info"},
                                        EnumEntry{L::notice, "notice"}, EnumEntry{L::error, "error"},
                                        EnumEntry{L::fault, "fault"}};
};
template <>
struct quillotte::RawValueTable<quillotte::platform::LogLevel>
    : quillotte::CaseNameRawValues<quillotte::platform::LogLevel> {};
