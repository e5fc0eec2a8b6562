#pragma once

namespace quillotte {

// The sample format a speech engine wants the capture to deliver: 32-bit
// float samples, not interleaved, at this rate and channel count.
struct AudioFormat {
    double sampleRate = 16000;
    int channelCount = 1;

    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

} // namespace quillotte
