#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/Cancelled.h"

#include <tl/expected.hpp>

namespace quillotte {

// Waits on the continuous clock without blocking a thread; ends early with
// Cancelled when the task is (or already was) cancelled. A sleep that
// completed may still be followed by a cancel before its continuation runs,
// so callers re-check isCancelled() after it.
Task<tl::expected<void, Cancelled>> sleepUntil(ContinuousClock& clock, Instant deadline);
Task<tl::expected<void, Cancelled>> sleep(ContinuousClock& clock, Duration duration);

} // namespace quillotte
