#include "ZudavavozIze/EditByVoice/ChordTapRunner.h"

#include "Platform/Input/KeyWatchThread.h"

#include <atomic>

namespace quillotte {

namespace {

constexpr Duration sliceLength = seconds(2);
// Linux keeps 15 characters of a thread's name.
constexpr const char* shortThreadName = "edit-chord-tap";

std::atomic<int> liveThreads{0};

} // namespace

ChordTapRunner::ChordTapRunner(TriggerDescriptor descriptor,
                               AsyncStream<EditByVoiceMonitor::Edge>::Continuation continuation,
                               std::unique_ptr<platform::KeyWatcher> watcher)
    : descriptor_(std::move(descriptor)), continuation_(std::move(continuation)), watcher_(std::move(watcher)) {}

int ChordTapRunner::liveThreadCount() { return liveThreads.load(); }

bool ChordTapRunner::start() {
    {
        std::lock_guard lock(mutex_);
        threadRunning_ = true;
    }
    if (platform::KeyWatchThread::start(shortThreadName, liveThreads,
                                        [self = shared_from_this()] { self->threadBody(); }))
        return true;
    std::lock_guard lock(mutex_);
    threadRunning_ = false;
    return false;
}

void ChordTapRunner::releaseIfDown() {
    if (!isDown_) return;
    isDown_ = false;
    continuation_.yield(EditByVoiceMonitor::Edge::up);
}

void ChordTapRunner::threadBody() {
    const platform::KeyWatcher::Handler handler = [this](const platform::KeyEvent& e) { return handle(e); };
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_) break;
        }
        watcher_->runSlice(sliceLength, handler);
        if (watcher_->isEnabled()) continue;
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_) break;
            // Whatever happened to the chord while the watch was down is
            // unknown: count it as let go, so no attempt stays open on a
            // release the watch missed.
            releaseIfDown();
        }
        if (watcher_->enable()) log_.error("watchdog re-enabled the chord tap");
    }
    {
        std::lock_guard lock(mutex_);
        threadRunning_ = false;
    }
    watcher_.reset();
}

bool ChordTapRunner::handle(const platform::KeyEvent& event) {
    using platform::KeyEventType;
    std::unique_lock lock(mutex_);
    if (stopRequested_) return true;
    if (event.type == KeyEventType::tapDisabledByTimeout || event.type == KeyEventType::tapDisabledByUserInput) {
        lock.unlock();
        (void)watcher_->enable();
        return true;
    }
    if (event.type != KeyEventType::flagsChanged) return true;
    if (TriggerDescriptor::arrowFunctionAndNavigationKeyCodes().contains(event.keyCode)) return true;
    const bool held = (event.flags & descriptor_.requiredFlags) == descriptor_.requiredFlags &&
                      (event.flags & descriptor_.forbiddenFlags) == 0;
    if (held && !isDown_) {
        isDown_ = true;
        continuation_.yield(EditByVoiceMonitor::Edge::down);
        lock.unlock();
        log_.info("chord down, %{public}s", descriptor_.name);
    } else if (!held && isDown_) {
        isDown_ = false;
        continuation_.yield(EditByVoiceMonitor::Edge::up);
    }
    return true;
}

// A chord held as the watch stops is reported let go: its release would reach
// no watch, and the attempt it opened would keep the microphone on and dictation held.
void ChordTapRunner::stop() {
    bool released = false;
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
        if (threadRunning_) watcher_->wake();
        released = isDown_;
        releaseIfDown();
    }
    if (released) log_.info("chord up, the chord tap stopped while it was held");
}

} // namespace quillotte
