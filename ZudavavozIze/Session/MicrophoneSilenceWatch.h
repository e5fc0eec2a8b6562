#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskField.h"

#include <functional>
#include <memory>

namespace quillotte {

// Tells, while a capture runs, whether the microphone has gone silent at the
// source: no buffer at all has come from the device for `limit`, as with a
// suspended or unplugged source. That is not a quiet room: a quiet room
// still sends buffers, only with low levels.
//
// The device hands over a buffer every 4800 frames: 0.1 s at 48 kHz, 0.3 s
// at 16 kHz and 0.6 s at 8 kHz, the slowest rate a capture device runs at,
// and the first one comes that long after the stream starts. One second
// without any is more than the slowest device's first buffer plus the sound
// server's start-up, so a working microphone is never taken for a silent
// one, and a speaker whose microphone sends nothing learns it within the
// first word or two.
//
// The capture stage owns it; its timer holds it weakly. Main executor only;
// `onChange` is called there, each time the answer changes.
class MicrophoneSilenceWatch : public std::enable_shared_from_this<MicrophoneSilenceWatch> {
public:
    static constexpr Duration limit = milliseconds(1000);

    static std::shared_ptr<MicrophoneSilenceWatch> make(MainExecutor& main, ContinuousClock& clock,
                                                        std::function<void(bool silent)> onChange);

    // The capture started: nothing heard yet, the clock runs from now.
    void start();
    // A buffer came from the device.
    void heard();
    // The capture is over (or never started): not silent, nothing watched.
    void stop();

    bool isSilent() const { return isSilent_; }

private:
    MicrophoneSilenceWatch(MainExecutor& main, ContinuousClock& clock, std::function<void(bool)> onChange)
        : main_(main), clock_(clock), onChange_(std::move(onChange)) {}
    static Task<void> watch(std::weak_ptr<MicrophoneSilenceWatch> weak, ContinuousClock* clock);
    void setSilent(bool silent);
    void arm();

    MainExecutor& main_;
    ContinuousClock& clock_;
    std::function<void(bool)> onChange_;
    bool isWatching_ = false;
    bool isSilent_ = false;
    Instant lastHeard_;
    TaskField<void> timer_;
};

} // namespace quillotte
