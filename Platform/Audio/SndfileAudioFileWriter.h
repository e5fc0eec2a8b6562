#pragma once

#include "Platform/Audio/AudioFileError.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <memory>
#include <span>

namespace quillotte::platform {

// Writes mono 32-bit float audio into a compressed file through libsndfile,
// block by block as it arrives: Ogg Opus, the format of the voice-training
// takes. Opus takes only 8, 12, 16, 24 and 48 kHz, so audio at any other rate
// is resampled to 48 kHz on its way in. The file is complete once close()
// has run (the destructor runs it too). Use from one thread at a time.
class SndfileAudioFileWriter {
public:
    // Creates (or replaces) the file. Fails when libsndfile cannot open it;
    // a file it left behind empty is removed.
    [[nodiscard]] static tl::expected<std::unique_ptr<SndfileAudioFileWriter>, AudioFileError> createOggOpus(
        const std::filesystem::path& file, double sampleRate);
    ~SndfileAudioFileWriter();
    SndfileAudioFileWriter(const SndfileAudioFileWriter&) = delete;
    SndfileAudioFileWriter& operator=(const SndfileAudioFileWriter&) = delete;

    // The rate the file holds (the input's, or 48 kHz after resampling).
    double fileSampleRate() const;
    [[nodiscard]] tl::expected<void, AudioFileError> write(std::span<const float> samples);
    // Completes and closes the file; later writes fail.
    [[nodiscard]] tl::expected<void, AudioFileError> close();

private:
    struct Impl;
    explicit SndfileAudioFileWriter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace quillotte::platform
