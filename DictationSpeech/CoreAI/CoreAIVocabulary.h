#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillotte {

// The byte-level BPE vocabulary of the Whisper pair: token texts by id,
// written in the GPT-2 byte alphabet (each byte stands for one printable
// character: 0x21-0x7E, 0xA1-0xAC and 0xAE-0xFF for themselves, the other 68
// bytes in order for U+0100 ... U+0143, so the space is U+0120). Immutable;
// use from any thread.
struct CoreAIVocabulary {
    using Ids = std::unordered_map<std::string, std::int32_t>;
    using ByteTable = std::unordered_map<std::uint32_t, std::uint8_t>;

    std::vector<std::string> tokens;
    Ids ids;              // the highest index wins for a text that occurs twice
    ByteTable byteForScalar;

    explicit CoreAIVocabulary(std::vector<std::string> tokens);

    static ByteTable makeByteForScalar();
    // The inverse table, built once for the process.
    static const std::array<char32_t, 256>& scalarForByte();

    // Prompt text to ids by greedy longest match (at most 32 characters)
    // over the vocabulary; a character that no entry starts with is dropped.
    static std::vector<std::int32_t> encode(std::string_view text, const Ids& ids);
    std::vector<std::int32_t> encode(std::string_view text) const { return encode(text, ids); }

    // Ids to text: ids at or above `specialBegin`, negative or past the
    // vocabulary are skipped; bytes that are not UTF-8 become U+FFFD.
    static std::string decode(std::span<const std::int32_t> ids, std::int32_t specialBegin,
                              const std::vector<std::string>& tokens, const ByteTable& byteForScalar);
    std::string decode(std::span<const std::int32_t> slice, std::int32_t specialBegin) const {
        return decode(slice, specialBegin, tokens, byteForScalar);
    }
};

} // namespace quillotte
