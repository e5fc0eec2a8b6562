/*
 * Words the guide's log events and hands them to one process-wide sink, which a mutex guards.
 */
#include "DictationUI/Guide/GuideLog.h"

#include <mutex>

namespace quillotte::GuideLog {

namespace {
// Created on first use, so logging works even during the start-up of other statics.
std::mutex& lock() {
    static std::mutex m;
    return m;
}
Sink& sink() {
    static Sink s;
    return s;
}
} // namespace

// message() repeats these texts with the arguments filled in; change both together.
const char* format(Event event) {
    switch (event) {
    case Event::rigDidNotLoad: return "guide rig did not load, QuibRig.json from %{public}s";
    case Event::layerMissing: return "guide layer missing for %{public}s, bundle %{public}s";
    }
    return "";
}

std::string message(Event event, const std::string& first, const std::string& second) {
    switch (event) {
    case Event::rigDidNotLoad: return "guide rig did not load, QuibRig.json from " + first;
    case Event::layerMissing: return "guide layer missing for " + first + ", bundle " + second;
    }
    return {};
}

void setSink(Sink s) {
    const std::lock_guard guard(lock());
    sink() = std::move(s);
}

void write(Event event, const std::string& first, const std::string& second) {
    // Called from a copy after the lock is released, so a sink may itself call write() or
    // setSink() without deadlock.
    Sink s;
    {
        const std::lock_guard guard(lock());
        s = sink();
    }
    if (s) s(event, first, second);
}

} // namespace quillotte::GuideLog
