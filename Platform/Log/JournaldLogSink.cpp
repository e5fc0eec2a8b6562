/*
 * Turns log and signpost records into "NAME=value" strings and hands them to the systemd journal,
 * one call per record. Construction goes through create(), which first checks that the journal's
 * socket exists.
 */
#include "Platform/Log/JournaldLogSink.h"

#include <systemd/sd-journal.h>

#include <fmt/format.h>

#include <sys/stat.h>
#include <sys/uio.h>

namespace quillotte::platform {

namespace {

constexpr const char* journalSocket = "/run/systemd/journal/socket";

// The iovecs point into the strings of `fields` and copy nothing, so those strings must live until
// the journal call returns. In write() they are a temporary that lasts to the end of the
// statement.
void send(const std::vector<std::string>& fields) {
    std::vector<iovec> vector;
    vector.reserve(fields.size());
    for (const auto& field : fields)
        vector.push_back(iovec{const_cast<char*>(field.data()), field.size()});
    // A journal that stopped listening loses the line; there is nowhere to report it.
    (void)sd_journal_sendv(vector.data(), static_cast<int>(vector.size()));
}

} // namespace

std::shared_ptr<JournaldLogSink> JournaldLogSink::create(LogLevel minimum) {
    struct stat info {};
    // A path that exists but is not a socket counts as no journal. This is checked once, here, and
    // not again for each record.
    if (stat(journalSocket, &info) != 0 || !S_ISSOCK(info.st_mode)) return nullptr;
    return std::shared_ptr<JournaldLogSink>(new JournaldLogSink(minimum));
}

JournaldLogSink::JournaldLogSink(LogLevel minimum) : minimum_(minimum) {}

// The minimum itself is accepted. write() does not repeat this test, so filtering is up to the
// caller.
bool JournaldLogSink::accepts(LogLevel level) const { return level >= minimum_; }

int JournaldLogSink::priority(LogLevel level) {
    switch (level) {
    case LogLevel::debug: return 7;
    case LogLevel::info: return 6;
    case LogLevel::notice: return 5;
    case LogLevel::error: return 3;
    case LogLevel::fault: return 2;
    }
    // Reached only for a value that no case above names; it gets the priority of a notice.
    return 5;
}

std::vector<std::string> JournaldLogSink::fields(const LogEntry& entry) {
    return {
        "MESSAGE=" + entry.message,
        fmt::format("PRIORITY={}", priority(entry.level)),
        "SYSLOG_IDENTIFIER=" + entry.subsystem,
        "CATEGORY=" + entry.category,
        fmt::format("QUILLOTTE_LEVEL={}", caseName(entry.level)),
    };
}

std::vector<std::string> JournaldLogSink::fields(const SignpostEntry& entry) {
    std::vector<std::string> out{
        "MESSAGE=" + describeSignpost(entry),
        fmt::format("PRIORITY={}", priority(LogLevel::info)),
        "SYSLOG_IDENTIFIER=" + entry.subsystem,
        "CATEGORY=" + entry.category,
        "SIGNPOST_NAME=" + entry.name,
        fmt::format("SIGNPOST_PHASE={}", caseName(entry.phase)),
        fmt::format("SIGNPOST_ID={}", entry.id),
    };
    // Without a duration the field is left out altogether, not sent empty.
    if (entry.duration) out.push_back(fmt::format("SIGNPOST_DURATION_NSEC={}", wholeNanoseconds(*entry.duration)));
    return out;
}

void JournaldLogSink::write(const LogEntry& entry) { send(fields(entry)); }
void JournaldLogSink::write(const SignpostEntry& entry) { send(fields(entry)); }

} // namespace quillotte::platform
