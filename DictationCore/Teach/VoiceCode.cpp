/*
 * Writes a score as one line of text and appends a checksum of that text, so a reader can detect a
 * mistyped code.
 */
#include "DictationCore/Teach/VoiceCode.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>

namespace quillotte {

namespace {

// Each entry is the CRC of one byte value, worked out bit by bit, lowest bit first.
constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

} // namespace

std::string VoiceCode::checkPart(std::string_view text) {
    static constexpr auto table = crcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : text) crc = table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFFu] ^ (crc >> 8);
    return fmt::format("{:08X}", crc ^ 0xFFFFFFFFu);
}

std::string VoiceCode::encode(const VoiceScore& score) {
    const std::string head = fmt::format("KT{}-{}.{}.{}.{}.{}", version, score.sounds, score.levels, score.words,
                                         score.pairs, score.firstName);
    // The checksum covers the prefix and version too. A first name may itself hold "-", so only
    // the last one marks the checksum.
    return head + "-" + checkPart(head);
}

std::string VoiceCode::link(const VoiceScore& score) { return std::string(linkPrefix) + encode(score); }

} // namespace quillotte
