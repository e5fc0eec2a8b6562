#include "ZudavavozIze/Insertion/PasteboardActivity.h"

#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"

namespace quillotte {
namespace {

// The limit is news too: a sleep of its own, cancelled when an event came first.
Task<void> limitReached(ContinuousClock* clock, Duration limit, AsyncStream<bool>::Continuation events) {
    const tl::expected<void, Cancelled> slept = co_await sleep(*clock, limit);
    if (slept) events.yield(false);
}

Task<void> nextEvent(AsyncStream<bool> events) {
    const std::optional<bool> event = co_await events.next();
    (void)event;
}

} // namespace

PasteboardActivity::PasteboardActivity(platform::Pasteboard& pasteboard)
    : pasteboard_(pasteboard), events_(AsyncStream<bool>::make(AsyncStream<bool>::Buffering::bufferingNewest(1))) {
    observer_ = pasteboard_.addActivityObserver([events = events_.continuation] { events.yield(true); });
}

PasteboardActivity::~PasteboardActivity() { pasteboard_.removeActivityObserver(observer_); }

Task<void> PasteboardActivity::wait(ContinuousClock& clock, Executor& executor, Duration limit) {
    TaskHandle<void> limitTask = spawn(executor, limitReached(&clock, limit, events_.continuation));
    // A spawned task does not inherit the caller's cancellation, and joining
    // it is not cut short by it.
    TaskHandle<void> next = spawn(executor, nextEvent(events_.stream));
    co_await next.join();
    limitTask.cancel();
}

} // namespace quillotte
