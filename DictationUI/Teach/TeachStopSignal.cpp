#include "DictationUI/Teach/TeachStopSignal.h"

namespace quillotte {

namespace {
// The stream never carries a value: it ends when the signal stops, and every
// later wait finds it ended.
Task<void> waitForEnd(AsyncStream<int> stream) {
    std::optional<int> ignored = co_await stream.next();
    (void)ignored;
}
} // namespace

TeachStopSignal::TeachStopSignal() : parts_(AsyncStream<int>::make()) {}

Task<void> TeachStopSignal::wait() const { return waitForEnd(parts_.stream); }

void TeachStopSignal::stop() const { parts_.continuation.finish(); }

} // namespace quillotte
