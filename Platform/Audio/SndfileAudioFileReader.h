#pragma once

#include "Platform/Audio/AudioFileError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace quillotte::platform {

// A whole audio file's samples as 32-bit floats, interleaved.
struct AudioFileSamples {
    std::uint32_t sampleRate = 0;
    std::uint16_t channels = 0;
    std::vector<float> samples;
    std::int64_t frames() const { return channels > 0 ? std::int64_t(samples.size()) / channels : 0; }
};

// Reads any file libsndfile knows (WAV, FLAC, Ogg, ...) as 32-bit floats.
// A file whose header announces more audio than the file holds is refused
// as truncated rather than read short. Errors name the file and the reason.
// Use from one thread at a time.
class SndfileAudioFileReader {
public:
    [[nodiscard]] static tl::expected<std::unique_ptr<SndfileAudioFileReader>, AudioFileError> open(
        const std::filesystem::path& file);
    ~SndfileAudioFileReader();
    SndfileAudioFileReader(const SndfileAudioFileReader&) = delete;
    SndfileAudioFileReader& operator=(const SndfileAudioFileReader&) = delete;

    std::uint32_t sampleRate() const;
    std::uint16_t channels() const;
    // The frames the header announces.
    std::int64_t frames() const;
    // libsndfile's container and encoding code (SF_FORMAT_* bits).
    int format() const;

    // Reads up to out.size() / channels() frames into `out`; 0 at the end.
    [[nodiscard]] tl::expected<std::size_t, AudioFileError> read(std::span<float> out);

private:
    struct Impl;
    explicit SndfileAudioFileReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// The whole file through SndfileAudioFileReader.
[[nodiscard]] tl::expected<AudioFileSamples, AudioFileError> readAudioFile(const std::filesystem::path& file);

} // namespace quillotte::platform
