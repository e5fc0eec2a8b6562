/*
 * Builds the one-line signpost text: phase, name and id, then the duration and message when
 * present.
 */
#include "Platform/Log/LogEntry.h"

#include <fmt/format.h>

namespace quillotte::platform {

std::string describeSignpost(const SignpostEntry& entry) {
    std::string text = fmt::format("signpost {} \"{}\" id {}", caseName(entry.phase), entry.name, entry.id);
    if (entry.duration) {
        const std::int64_t ns = wholeNanoseconds(*entry.duration);
        const char* sign = ns < 0 ? "-" : "";
        // Negating as unsigned avoids overflow for the smallest int64. For -250000000 the
        // magnitude is 250000000, printed as "-0.250000000"; the separate sign survives a whole
        // part of 0.
        const std::uint64_t magnitude = ns < 0 ? 0 - static_cast<std::uint64_t>(ns) : static_cast<std::uint64_t>(ns);
        text += fmt::format(" after {}{}.{:09d} s", sign, magnitude / 1'000'000'000, magnitude % 1'000'000'000);
    }
    if (!entry.message.empty()) text += ": " + entry.message;
    return text;
}

} // namespace quillotte::platform
