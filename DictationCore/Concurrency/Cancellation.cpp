/*
 * Reads the stop source of the calling thread's current task. Without a task, isCancelled gives
 * false and the token has no stop state.
 */
#include "DictationCore/Concurrency/Cancellation.h"

#include "DictationCore/Concurrency/TaskContext.h"

namespace quillotte {

bool isCancelled() {
    TaskContext* context = currentTaskContext();
    return context && context->stopSource.stop_requested();
}

tl::expected<void, Cancelled> checkCancellation() {
    if (isCancelled()) return tl::make_unexpected(Cancelled{});
    return {};
}

std::stop_token currentStopToken() {
    TaskContext* context = currentTaskContext();
    if (!context) return {};
    return context->stopSource.get_token();
}

} // namespace quillotte
