#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Pill/WaveformSampleBuffer.h"

namespace quillotte {

// The recent input levels the edit-by-voice card draws. Main thread.
class EditByVoiceMeter {
public:
    explicit EditByVoiceMeter(std::ptrdiff_t capacity = 14) : waveform(WaveformSampleBuffer(capacity)) {}

    // Every push and reset notifies.
    void push(double level) {
        waveform.mutate([level](WaveformSampleBuffer& b) { b.push(level); });
    }
    void reset() {
        waveform.mutate([](WaveformSampleBuffer& b) { b.reset(); });
    }

    Observable<WaveformSampleBuffer> waveform;
};

} // namespace quillotte
