#pragma once

namespace quillotte {

// What the session asks of the audio ducker: put any output it turned down
// back. Main executor only; the ducker does the work on its own executor.
class AudioDucking {
public:
    virtual ~AudioDucking() = default;
    virtual void restoreOutput() = 0;
};

} // namespace quillotte
