#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace quillotte::platform {

// A WAV file's samples as 32-bit floats, interleaved.
struct WavSound {
    std::uint32_t sampleRate = 0;
    std::uint16_t channels = 0;
    std::vector<float> samples;
};

// Reads PCM 16-bit and IEEE float 32-bit WAV files; none for anything else
// or a file that is cut short.
std::optional<WavSound> readWav(const std::filesystem::path& file);

} // namespace quillotte::platform
