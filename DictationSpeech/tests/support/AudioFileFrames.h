#pragma once

#include "Platform/Audio/SndfileAudioFileReader.h"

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
    auto reader = platform::SndfileAudioFileReader::open(file);
    if (!reader) return std::nullopt;
    DecodedAudio audio{int((*reader)->sampleRate()), int((*reader)->channels()), (*reader)->format(), {}};
    std::vector<float> block(4096 * std::size_t(audio.channels));
    while (true) {
        auto frames = (*reader)->read(block);
        if (!frames) return std::nullopt;
        if (*frames == 0) break;
        audio.samples.insert(audio.samples.end(), block.begin(), block.begin() + std::ptrdiff_t(*frames) * audio.channels);
    }
    return audio;
}

} // namespace quillotte::testing
