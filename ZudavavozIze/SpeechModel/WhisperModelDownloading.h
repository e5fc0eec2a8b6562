#pragma once

namespace quillotte {

// Fetches the Whisper model and keeps the model's state current. Main
// executor only.
class WhisperModelDownloading {
public:
    virtual ~WhisperModelDownloading() = default;
    // One download at a time; a second call while one runs does nothing.
    virtual void download() = 0;
    // Reads the model folder again: ready when a model is in place.
    virtual void refresh() = 0;
};

} // namespace quillotte
