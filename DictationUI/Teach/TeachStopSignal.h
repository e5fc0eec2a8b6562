#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Task.h"

namespace quillotte {

// The one-shot signal that ends one take: the recorder waits on it, the
// record button stops it. A stop before the wait makes the wait return at
// once; once stopped it stays stopped. Safe from any thread. One waiter at a
// time: each take gets a signal of its own.
class TeachStopSignal {
public:
    TeachStopSignal();
    TeachStopSignal(const TeachStopSignal&) = delete;
    TeachStopSignal& operator=(const TeachStopSignal&) = delete;

    // Returns once the signal is stopped.
    Task<void> wait() const;
    void stop() const;

private:
    AsyncStream<int>::Parts parts_;
};

} // namespace quillotte
