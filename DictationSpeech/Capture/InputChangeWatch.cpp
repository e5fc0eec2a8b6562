/*
 * Turns two streams of changes into calls of one handler. start spawns a task per source, and each
 * awaits the handler before it takes its next change, though the two sources can overlap. cancel,
 * clear and finish are separate steps, and start does nothing until finish has dropped the
 * observer.
 */
#include "DictationSpeech/Capture/InputChangeWatch.h"

#include "DictationCore/Concurrency/Spawn.h"

namespace quillotte {

InputChangeWatch::InputChangeWatch(SerialExecutor& executor, Handler handler)
    : executor_(executor), handler_(std::move(handler)) {}

void InputChangeWatch::start(std::weak_ptr<InputChangeWatch> self, platform::AudioInputEngine* input,
                             const std::shared_ptr<platform::AudioDeviceCatalog>& catalogue) {
    // The observer doubles as the mark that watching has started.
    if (restartObserver_) return;
    auto reasons = AsyncStream<std::string>::make(StreamBuffering::bufferingNewest(4));
    restartObserver_ = reasons.continuation;
    if (input) {
        // The input's handler captures the continuation and not this object, so it may outlive the
        // watch. If six reasons arrive while the handler is busy, the last four wait.
        AsyncStream<std::string>::Continuation feed = reasons.continuation;
        input->setChangeHandler([feed](const std::string& reason) { feed.yield(reason); });
    }
    restartTask_ = spawn(executor_, consumeRestarts(self, std::move(reasons.stream)));
    if (catalogue) deviceTask_ = spawn(executor_, consumeDeviceChanges(std::move(self), catalogue->changes()));
}

void InputChangeWatch::cancel() {
    if (restartTask_) restartTask_->cancel();
    if (deviceTask_) deviceTask_->cancel();
}

void InputChangeWatch::clear() {
    restartTask_.reset();
    deviceTask_.reset();
}

// Ending the stream lets consumeRestarts return; the device task ends by cancel or with its own
// stream.
void InputChangeWatch::finish() {
    if (restartObserver_) restartObserver_->finish();
    restartObserver_.reset();
}

Task<void> InputChangeWatch::consumeRestarts(std::weak_ptr<InputChangeWatch> weak, AsyncStream<std::string> reasons) {
    while (true) {
        std::optional<std::string> reason = co_await reasons.next();
        if (!reason) co_return;
        // Locked per reason and let go at the end of the pass, so waiting for the next one does
        // not keep the engine alive.
        auto self = weak.lock();
        if (!self) co_return;
        co_await self->handler_(*reason);
    }
}

Task<void> InputChangeWatch::consumeDeviceChanges(std::weak_ptr<InputChangeWatch> weak,
                                                  AsyncStream<platform::AudioHardwareChange> changes) {
    while (true) {
        std::optional<platform::AudioHardwareChange> change = co_await changes.next();
        if (!change) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        co_await self->handler_(std::string(caseName(*change)));
    }
}

} // namespace quillotte
