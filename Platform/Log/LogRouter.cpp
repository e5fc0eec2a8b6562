/*
 * Sends log and signpost entries to one lazily made system sink and to a shared list of added
 * sinks. Both write overloads check the silencer count first, then ask a sink whether it accepts
 * the level before handing it the entry. The list is replaced under a mutex, while the silencer
 * count is atomic and read without that lock.
 */
#include "Platform/Log/LogRouter.h"

#include "Platform/Log/JournaldLogSink.h"
#include "Platform/Log/StandardErrorLogSink.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace quillotte::platform {

namespace {

using SinkList = std::vector<std::shared_ptr<LogSink>>;

struct RouterState {
    std::mutex mutex;
    std::shared_ptr<const SinkList> added = std::make_shared<const SinkList>();
    std::atomic<int> silencers{0};
};

RouterState& state() {
    static RouterState* const s = new RouterState; // never destroyed: loggers may run during exit
    return *s;
}

std::shared_ptr<const SinkList> addedSinks() {
    RouterState& s = state();
    std::lock_guard lock(s.mutex);
    return s.added;
}

LogLevel minimumLevelFromEnvironment() {
    const char* value = std::getenv("QUILLOTTE_LOG_LEVEL");
    if (!value) return LogLevel::info;
    // A value that names no level, such as "verbose", falls back to info like an unset one.
    return fromRawValue<LogLevel>(std::string_view(value)).value_or(LogLevel::info);
}

std::shared_ptr<LogSink> makeSystemSink() {
    const LogLevel minimum = minimumLevelFromEnvironment();
    const char* toStderr = std::getenv("QUILLOTTE_LOG_STDERR");
    // Only the exact text 1 skips the journal; "true" still tries it first.
    if (!(toStderr && std::string_view(toStderr) == "1")) {
        if (auto journal = JournaldLogSink::create(minimum)) return journal;
    }
    return std::make_shared<StandardErrorLogSink>(STDERR_FILENO, minimum);
}

// Signposts are kept by whoever keeps info messages.
constexpr LogLevel signpostLevel = LogLevel::info;

} // namespace

std::shared_ptr<LogSink> LogRouter::systemSink() {
    // Made once, on first use, so later changes to the environment have no effect.
    static const std::shared_ptr<LogSink>* const sink = new std::shared_ptr<LogSink>(makeSystemSink());
    return *sink;
}

bool LogRouter::isEnabled(LogLevel level) {
    // While silenced, the system sink is neither asked nor made here.
    if (state().silencers.load(std::memory_order_relaxed) == 0 && systemSink()->accepts(level)) return true;
    const auto sinks = addedSinks();
    return std::any_of(sinks->begin(), sinks->end(), [level](const auto& sink) { return sink->accepts(level); });
}

void LogRouter::write(const LogEntry& entry) {
    if (state().silencers.load(std::memory_order_relaxed) == 0) {
        const auto& system = systemSink();
        if (system->accepts(entry.level)) system->write(entry);
    }
    for (const auto& sink : *addedSinks())
        if (sink->accepts(entry.level)) sink->write(entry);
}

void LogRouter::write(const SignpostEntry& entry) {
    if (state().silencers.load(std::memory_order_relaxed) == 0) {
        const auto& system = systemSink();
        if (system->accepts(signpostLevel)) system->write(entry);
    }
    for (const auto& sink : *addedSinks())
        if (sink->accepts(signpostLevel)) sink->write(entry);
}

void LogRouter::addSink(std::shared_ptr<LogSink> sink) {
    RouterState& s = state();
    std::lock_guard lock(s.mutex);
    // A list already handed out by addedSinks() is not modified. The lock spans the copy and the
    // swap, so two concurrent changes cannot lose one another.
    auto next = std::make_shared<SinkList>(*s.added);
    next->push_back(std::move(sink));
    s.added = std::move(next);
}

void LogRouter::removeSink(const std::shared_ptr<LogSink>& sink) {
    RouterState& s = state();
    std::lock_guard lock(s.mutex);
    auto next = std::make_shared<SinkList>(*s.added);
    // Drops every entry holding this pointer, so a sink added twice goes at once; an unknown one
    // changes nothing.
    std::erase(*next, sink);
    s.added = std::move(next);
}

// Calls nest: after two silences and one unsilence the count is 1 and the system sink still gets
// nothing.
void LogRouter::silenceSystemSink() { state().silencers.fetch_add(1); }
void LogRouter::unsilenceSystemSink() { state().silencers.fetch_sub(1); }

} // namespace quillotte::platform
