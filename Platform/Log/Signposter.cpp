/*
 * Turns interval begins, interval ends and single events into SignpostEntry records, each with
 * rendered text and a clock reading. The public calls without a format pass an empty one to the
 * private begin, end and event, which write through send. No open intervals are tracked here: the
 * SignpostInterval that begin returns carries the name, identifier and start time that end needs.
 */
#include "Platform/Log/Signposter.h"

#include "Platform/Log/LogRouter.h"
#include "Platform/Log/Logger.h"

#include <atomic>
#include <ctime>

namespace quillotte::platform {

SignpostID SignpostID::exclusive() {
    static std::atomic<std::uint64_t> next{1};
    // Counting starts at 1, so a default SignpostID of 0 differs from the ones given here; relaxed
    // order is enough because only uniqueness matters.
    return SignpostID{next.fetch_add(1, std::memory_order_relaxed)};
}

Signposter::Signposter(std::string category) : Signposter(std::string(Logger::defaultSubsystem), std::move(category)) {}

Signposter::Signposter(std::string subsystem, std::string category)
    : Signposter(std::move(subsystem), std::move(category), nullptr, {}) {}

Signposter::Signposter(std::string subsystem, std::string category, std::shared_ptr<LogSink> sink, Clock clock)
    : subsystem_(std::move(subsystem)), category_(std::move(category)), sink_(std::move(sink)),
      clock_(std::move(clock)) {}

std::int64_t Signposter::now() const {
    if (clock_) return clock_();
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    // Widened before multiplying; 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void Signposter::send(const SignpostEntry& entry) const {
    // Unlike the router, this does not call accepts() on a given sink, which therefore gets every
    // entry.
    if (sink_) sink_->write(entry);
    else LogRouter::write(entry);
}

SignpostInterval Signposter::beginInterval(std::string_view name, SignpostID id) const {
    return begin(name, id, {}, {});
}

SignpostInterval Signposter::begin(std::string_view name, SignpostID id, std::string_view format,
                                   std::span<const LogArgument> arguments) const {
    RenderedLogMessage rendered = renderLogMessage(format, arguments);
    // The clock is read after rendering, so the cost of formatting the begin message stays out of
    // the interval.
    SignpostInterval interval{std::string(name), id, now()};
    send(SignpostEntry{subsystem_, category_, interval.name, SignpostPhase::begin, id.value,
                       std::move(rendered.message), std::move(rendered.revealed), interval.beginNanoseconds,
                       std::nullopt});
    return interval;
}

Duration Signposter::endInterval(const SignpostInterval& interval) const { return end(interval, {}, {}); }

Duration Signposter::end(const SignpostInterval& interval, std::string_view format,
                         std::span<const LogArgument> arguments) const {
    RenderedLogMessage rendered = renderLogMessage(format, arguments);
    const std::int64_t at = now();
    // A begin at 1000000000 and an end at 1250000000 give 250000000 ns. The interval is left
    // unchanged, so ending it twice writes two end records.
    const Duration duration = nanoseconds(at - interval.beginNanoseconds);
    send(SignpostEntry{subsystem_, category_, interval.name, SignpostPhase::end, interval.id.value,
                       std::move(rendered.message), std::move(rendered.revealed), at, duration});
    return duration;
}

void Signposter::emitEvent(std::string_view name, SignpostID id) const { event(name, id, {}, {}); }

void Signposter::event(std::string_view name, SignpostID id, std::string_view format,
                       std::span<const LogArgument> arguments) const {
    RenderedLogMessage rendered = renderLogMessage(format, arguments);
    send(SignpostEntry{subsystem_, category_, std::string(name), SignpostPhase::event, id.value,
                       std::move(rendered.message), std::move(rendered.revealed), now(), std::nullopt});
}

} // namespace quillotte::platform
