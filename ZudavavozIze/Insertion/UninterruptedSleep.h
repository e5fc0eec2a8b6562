#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/Duration.h"

namespace quillotte {

// A pause on the continuous clock that a cancelled caller still waits out:
// the waits of the inserters, the selection reader and the previous-dictation
// field, which must let the target application catch up whatever happens to
// the task that asked. The sleep runs as a task of its own on `executor`.
Task<void> sleepIgnoringCancellation(ContinuousClock& clock, Executor& executor, Duration duration);

} // namespace quillotte
