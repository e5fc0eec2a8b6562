#pragma once

#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace quillotte::testing {

// An audio file decoded back through libsndfile.
struct DecodedAudio {
    int sampleRate = 0;
    int channels = 0;
    int format = 0;
    std::vector<float> samples;
    std::int64_t frames() const { return channels > 0 ? std::int64_t(samples.size()) / channels : 0; }
};

inline std::optional<DecodedAudio> decodeAudioFile(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
    if (!handle) return std::nullopt;
    DecodedAudio audio{info.samplerate, info.channels, info.format, {}};
    std::vector<float> block(4096 * std::size_t(info.channels > 0 ? info.channels : 1));
    while (true) {
        const sf_count_t frames = sf_readf_float(handle, block.data(), sf_count_t(block.size()) / info.channels);
        if (frames <= 0) break;
        audio.samples.insert(audio.samples.end(), block.begin(), block.begin() + frames * info.channels);
    }
    sf_close(handle);
    return audio;
}

} // namespace quillotte::testing
