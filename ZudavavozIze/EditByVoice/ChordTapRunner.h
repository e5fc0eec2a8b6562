#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Hotkey/TriggerDescriptor.h"
#include "Platform/Input/KeyWatcher.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/EditByVoice/EditByVoiceMonitor.h"

#include <memory>
#include <mutex>

namespace quillotte {

// One running watch of the edit chord: the watcher, its detached thread and
// the rule that turns modifier changes into edges. A new one per start; the
// thread holds it until its body returns.
class ChordTapRunner : public std::enable_shared_from_this<ChordTapRunner> {
public:
    ChordTapRunner(TriggerDescriptor descriptor, AsyncStream<EditByVoiceMonitor::Edge>::Continuation continuation,
                   std::unique_ptr<platform::KeyWatcher> watcher);

    bool start();
    // Never waits for the thread; a held chord is reported released now.
    void stop();
    // On the watch thread; always passes the event on.
    bool handle(const platform::KeyEvent& event);

    static int liveThreadCount();

private:
    void threadBody();
    // Under the mutex: the release of a held chord.
    void releaseIfDown();

    const TriggerDescriptor descriptor_;
    const AsyncStream<EditByVoiceMonitor::Edge>::Continuation continuation_;
    const platform::Logger log_{"EditByVoiceTap"};
    std::mutex mutex_;
    bool stopRequested_ = false;
    bool threadRunning_ = false;
    bool isDown_ = false;
    std::unique_ptr<platform::KeyWatcher> watcher_;
};

} // namespace quillotte
