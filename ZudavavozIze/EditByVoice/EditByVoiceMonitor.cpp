/*
 * Starts, stops and replaces the runner that watches for the edit chord. The public operations hop
 * to the executor and then use startHere() and stopHere(), which expect to be there already. The
 * runner changes with each restart, but the stream it writes to stays the same, so a listener need
 * not subscribe again.
 */
#include "ZudavavozIze/EditByVoice/EditByVoiceMonitor.h"

#include "DictationCore/Concurrency/Hop.h"
#include "ZudavavozIze/EditByVoice/ChordTapRunner.h"

namespace quillotte {

EditByVoiceMonitor::EditByVoiceMonitor(TriggerDescriptor descriptor, Executor& executor,
                                       std::shared_ptr<platform::KeyboardAccess> keyboard)
    : stream_(AsyncStream<Edge>::make(AsyncStream<Edge>::Buffering::bufferingNewest(8))),
      descriptor_(std::move(descriptor)),
      executor_(executor),
      keyboard_(std::move(keyboard)) {}

// A destructor cannot await the hop, so it stops the runner directly.
EditByVoiceMonitor::~EditByVoiceMonitor() {
    if (runner_) runner_->stop();
}

int EditByVoiceMonitor::liveThreadCountForTesting() { return ChordTapRunner::liveThreadCount(); }

Task<tl::expected<void, HotkeyMonitorError>> EditByVoiceMonitor::start() {
    co_await hop(executor_);
    co_return startHere();
}

tl::expected<void, HotkeyMonitorError> EditByVoiceMonitor::startHere() {
    // Starting twice counts as success and leaves the running watch untouched.
    if (runner_) return {};
    const platform::ListenAccess access = keyboard_->listenAccess();
    // Only a denied status ends the start; with any other, making the watcher decides.
    if (access.status == platform::ListenAccess::Status::denied) {
        log_.error("chord tap not started: Input Monitoring is not granted");
        return tl::unexpected(HotkeyMonitorError::permissionDenied());
    }
    // Where the desktop binds the keys (its shortcuts portal), it is asked
    // for this chord.
    keyboard_->setEditChord(descriptor_);
    auto watcher = keyboard_->makeEditChordWatcher();
    if (!watcher) {
        failureReason_ = watcher.error();
        return tl::unexpected(HotkeyMonitorError::tapCreationFailed());
    }
    auto runner = std::make_shared<ChordTapRunner>(descriptor_, stream_.continuation, std::move(*watcher));
    if (!runner->start()) {
        failureReason_ = "no thread could be started for the chord tap";
        return tl::unexpected(HotkeyMonitorError::tapCreationFailed());
    }
    failureReason_.reset();
    // Stored only after start() succeeded, so a non-null runner_ means a running watch.
    runner_ = std::move(runner);
    log_.notice("chord tap running, %{public}s", descriptor_.name);
    return {};
}

Task<void> EditByVoiceMonitor::stop() {
    co_await hop(executor_);
    stopHere();
    // The desktop's shortcut for the chord goes with the watch, so the keys
    // are the other applications' again.
    keyboard_->setEditChord(std::nullopt);
}

// Leaves the chord registered with the desktop, because startHere() sets it anew on a restart.
// Only stop() gives it back.
void EditByVoiceMonitor::stopHere() {
    if (!runner_) return;
    runner_->stop();
    runner_.reset();
}

Task<void> EditByVoiceMonitor::update(TriggerDescriptor descriptor) {
    co_await hop(executor_);
    // Without this, setting the same chord again would restart the watch and release a chord being
    // held.
    if (descriptor == descriptor_) co_return;
    descriptor_ = std::move(descriptor);
    // Must be read before stopHere() clears runner_. If nothing was running, the new descriptor
    // just waits for the next start.
    const bool wasRunning = runner_ != nullptr;
    stopHere();
    if (wasRunning) (void)startHere();
}

// Also starts a watch that was not running, unlike update().
Task<void> EditByVoiceMonitor::restart() {
    co_await hop(executor_);
    stopHere();
    const auto started = startHere();
    if (!started) log_.error("the chord tap could not be started: %{public}s", caseName(started.error()));
}

Task<std::optional<std::string>> EditByVoiceMonitor::failureReason() {
    co_await hop(executor_);
    co_return failureReason_;
}

} // namespace quillotte
