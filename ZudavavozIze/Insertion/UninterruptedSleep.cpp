#include "ZudavavozIze/Insertion/UninterruptedSleep.h"

#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"

namespace quillotte {

Task<void> sleepIgnoringCancellation(ContinuousClock& clock, Executor& executor, Duration duration) {
    // A spawned task does not inherit the caller's cancellation, and joining
    // it is not cut short by it.
    TaskHandle<tl::expected<void, Cancelled>> pause = spawn(executor, sleep(clock, duration));
    co_await pause.join();
}

} // namespace quillotte
