#pragma once

#include "Platform/Audio/SndfileAudioFileReader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace quillotte::testing {

// An audio file decoded back through the project's reader.
struct DecodedAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::int64_t frames() const { return channels > 0 ? std::int64_t(samples.size()) / channels : 0; }
};

inline std::optional<DecodedAudio> decodeAudioFile(const std::filesystem::path& file) {
    auto reader = platform::SndfileAudioFileReader::open(file);
    if (!reader) return std::nullopt;
    DecodedAudio audio{int((*reader)->sampleRate()), int((*reader)->channels()), {}};
    std::vector<float> block(4096 * std::size_t(audio.channels));
    while (true) {
        auto frames = (*reader)->read(block);
        if (!frames) return std::nullopt;
        if (*frames == 0) break;
        audio.samples.insert(audio.samples.end(), block.begin(), block.begin() + std::ptrdiff_t(*frames) * audio.channels);
    }
    return audio;
}

// The file is an Ogg stream whose first packet is an Opus identification
// header: "OggS", then after the page's segment table "OpusHead".
inline bool isOggOpusFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(512, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    if (head.size() < 27 || head.compare(0, 4, "OggS") != 0) return false;
    const std::size_t packet = 27 + static_cast<unsigned char>(head[26]);
    return head.size() >= packet + 8 && head.compare(packet, 8, "OpusHead") == 0;
}

} // namespace quillotte::testing
