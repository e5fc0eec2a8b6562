#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/Pasteboard/Pasteboard.h"

#include <cstdint>

namespace quillotte {

// Lets a task sleep until the clipboard has news (a fetch of ours served, a
// change of its content) instead of looking at it on a clock: every event
// from the moment it is made is kept until the next `wait`. Made, waited on
// and ended by one task.
class PasteboardActivity {
public:
    explicit PasteboardActivity(platform::Pasteboard& pasteboard);
    ~PasteboardActivity();
    PasteboardActivity(const PasteboardActivity&) = delete;
    PasteboardActivity& operator=(const PasteboardActivity&) = delete;

    // Ends at the first event since the last wait (at once when one came
    // meanwhile) or when `limit` has passed on the clock, whichever is
    // first; the caller's cancellation does not cut it short. The sleep runs
    // on `executor`. An event may also be one that changed nothing the
    // caller looks for: it looks again.
    Task<void> wait(ContinuousClock& clock, Executor& executor, Duration limit);

private:
    platform::Pasteboard& pasteboard_;
    AsyncStream<bool>::Parts events_;
    std::uint64_t observer_ = 0;
};

} // namespace quillotte
