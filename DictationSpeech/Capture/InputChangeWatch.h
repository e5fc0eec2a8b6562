#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "Platform/Audio/AudioDeviceCatalog.h"
#include "Platform/Audio/AudioInputEngine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

// What tells the capture engine that its input may have changed: the input
// engine's configuration changes (from the audio thread, the newest four
// kept) and the device catalogue's hardware changes, each handed to one
// handler, one at a time per source, with the change's name as the reason.
//
// A member of the capture engine, used only on its actor. Its tasks hold it
// through a weak pointer that shares the engine's ownership, and hold it
// while the handler runs.
class InputChangeWatch {
public:
    using Handler = std::function<Task<void>(std::string reason)>;

    InputChangeWatch(SerialExecutor& executor, Handler handler);

    // Starts watching, once; `input` and `catalogue` may be null (a stand-in
    // graph reports its changes through no input and no catalogue).
    void start(std::weak_ptr<InputChangeWatch> self, platform::AudioInputEngine* input,
               const std::shared_ptr<platform::AudioDeviceCatalog>& catalogue);
    // Cancels both tasks.
    void cancel();
    // Forgets both tasks.
    void clear();
    // Ends the reasons stream; a later start watches afresh.
    void finish();

private:
    static Task<void> consumeRestarts(std::weak_ptr<InputChangeWatch> weak, AsyncStream<std::string> reasons);
    static Task<void> consumeDeviceChanges(std::weak_ptr<InputChangeWatch> weak,
                                           AsyncStream<platform::AudioHardwareChange> changes);

    SerialExecutor& executor_;
    Handler handler_;
    std::optional<AsyncStream<std::string>::Continuation> restartObserver_;
    std::optional<TaskHandle<void>> restartTask_;
    std::optional<TaskHandle<void>> deviceTask_;
};

} // namespace quillotte
