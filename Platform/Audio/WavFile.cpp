/*
 * Loads the whole file into memory and walks its RIFF chunks from offset 12, skipping those it
 * does not know. The "fmt " chunk must come before "data", as it decides how the samples are
 * decoded; the first "data" chunk after it ends the walk.
 */
#include "Platform/Audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace quillotte::platform {
namespace {

// Copies with memcpy because a value may lie at an unaligned offset. The caller must have checked
// that the bytes exist; they are taken in the machine's own byte order.
template <class T>
T read(const std::vector<char>& bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

} // namespace

std::optional<WavSound> readWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::string_view(bytes.data(), 4) != "RIFF" || std::string_view(bytes.data() + 8, 4) != "WAVE")
        return std::nullopt;
    std::uint16_t format = 0, bits = 0;
    WavSound sound;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id(bytes.data() + at, 4);
        const auto size = read<std::uint32_t>(bytes, at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            format = read<std::uint16_t>(bytes, body);
            sound.channels = read<std::uint16_t>(bytes, body + 2);
            sound.sampleRate = read<std::uint32_t>(bytes, body + 4);
            bits = read<std::uint16_t>(bytes, body + 14);
            // An extensible header keeps the actual format code in the first two bytes of its
            // sub-format, at offset 24, hence the 26 bytes required.
            if (format == 0xFFFE && size >= 26) format = read<std::uint16_t>(bytes, body + 24);
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            if (sound.channels == 0 || sound.sampleRate == 0) return std::nullopt;
            if (format == 1 && bits == 16) {
                // Maps -32768 to -1.0 and 16384 to 0.5; the largest sample, 32767, stays just
                // below 1. An odd last byte is ignored.
                for (std::size_t i = 0; i + 2 <= size; i += 2)
                    sound.samples.push_back(static_cast<float>(read<std::int16_t>(bytes, body + i)) / 32768.0f);
            } else if (format == 3 && bits == 32) {
                for (std::size_t i = 0; i + 4 <= size; i += 4) sound.samples.push_back(read<float>(bytes, body + i));
            } else {
                return std::nullopt;
            }
            return sound;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace quillotte::platform
