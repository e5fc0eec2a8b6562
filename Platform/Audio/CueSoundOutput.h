#pragma once

#include <filesystem>
#include <string>

namespace quillotte::platform {

// Short sounds loaded once and played on the default output. Callable from
// any thread; play returns at once.
class CueSoundOutput {
public:
    virtual ~CueSoundOutput() = default;

    // Reads a WAV file (16-bit or 32-bit float PCM) under `name`. False when
    // it is missing or unreadable.
    [[nodiscard]] virtual bool load(const std::string& name, const std::filesystem::path& file) = 0;
    // Plays the sound from its start at `volume` (0 to 1, linear); a sound
    // still playing stops first. Unknown names do nothing.
    virtual void play(const std::string& name, float volume) = 0;
};

} // namespace quillotte::platform
