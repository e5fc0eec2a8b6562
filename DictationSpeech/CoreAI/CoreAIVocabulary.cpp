/*
 * Translates between text and token ids through the byte alphabet. encode maps each byte to its
 * character and matches runs of characters against ids; decode looks up the token texts and maps
 * their characters back to bytes. The two tables are built from one rule, so they are exact
 * inverses.
 */
#include "DictationSpeech/CoreAI/CoreAIVocabulary.h"

#include "DictationCore/Text/Utf8.h"

#include <algorithm>

namespace quillotte {

namespace {

bool standsForItself(int byte) {
    return (byte >= 0x21 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xAC) || (byte >= 0xAE && byte <= 0xFF);
}

std::array<char32_t, 256> buildScalarForByte() {
    std::array<char32_t, 256> table{};
    char32_t next = 0x100;
    // next advances only for bytes that need a substitute. Bytes 0x00 to 0x20 take U+0100 to
    // U+0120, 0x7F to 0xA0 take U+0121 to U+0142, and 0xAD takes U+0143.
    for (int byte = 0; byte < 256; ++byte) table[std::size_t(byte)] = standsForItself(byte) ? char32_t(byte) : next++;
    return table;
}

} // namespace

// The ids are positions in the list, so the order of the tokens must not change.
CoreAIVocabulary::CoreAIVocabulary(std::vector<std::string> t) : tokens(std::move(t)), byteForScalar(makeByteForScalar()) {
    ids.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) ids.insert_or_assign(tokens[i], std::int32_t(i));
}

CoreAIVocabulary::ByteTable CoreAIVocabulary::makeByteForScalar() {
    ByteTable table;
    const auto scalars = buildScalarForByte();
    for (std::size_t byte = 0; byte < 256; ++byte) table.emplace(std::uint32_t(scalars[byte]), std::uint8_t(byte));
    return table;
}

const std::array<char32_t, 256>& CoreAIVocabulary::scalarForByte() {
    static const std::array<char32_t, 256> table = buildScalarForByte();
    return table;
}

std::vector<std::int32_t> CoreAIVocabulary::encode(std::string_view text, const Ids& ids) {
    std::vector<std::int32_t> out;
    if (text.empty()) return out;
    // The working string, one character (as UTF-8) per byte of the text.
    const auto& scalars = scalarForByte();
    std::vector<std::string> characters;
    characters.reserve(text.size());
    for (unsigned char byte : text) characters.push_back(encodeScalar(scalars[byte]));

    std::size_t at = 0;
    std::string prefix;
    std::vector<std::size_t> ends;
    while (at < characters.size()) {
        // Caps the run at 32 characters, or at what is left; it is at least 1 inside the loop.
        const std::size_t n = std::min<std::size_t>(32, characters.size() - at);
        prefix.clear();
        ends.clear();
        for (std::size_t k = 0; k < n; ++k) {
            prefix += characters[at + k];
            // Records the byte length after each character, so a shorter prefix is never cut
            // inside one. A space followed by "a" gives ends 2 and 3, as U+0120 takes two bytes.
            ends.push_back(prefix.size());
        }
        bool matched = false;
        // Tries the longest run first and does not backtrack. With entries "ab", "abc" and "cd",
        // the text "abcd" gives "abc", and the "d" is dropped.
        for (std::size_t length = n; length >= 1; --length) {
            auto it = ids.find(prefix.substr(0, ends[length - 1]));
            if (it != ids.end()) {
                out.push_back(it->second);
                at += length;
                matched = true;
                break;
            }
        }
        // Stepping over the unmatched character keeps the loop moving.
        if (!matched) ++at;
    }
    return out;
}

std::string CoreAIVocabulary::decode(std::span<const std::int32_t> slice, std::int32_t specialBegin,
                                     const std::vector<std::string>& tokens, const ByteTable& byteForScalar) {
    std::string bytes;
    for (std::int32_t id : slice) {
        // The negative test comes before the cast to an unsigned index.
        if (id >= specialBegin || id < 0 || std::size_t(id) >= tokens.size()) continue;
        for (UnicodeScalar scalar : decodeScalars(tokens[std::size_t(id)])) {
            auto it = byteForScalar.find(std::uint32_t(scalar));
            if (it != byteForScalar.end()) bytes.push_back(char(it->second));
        }
    }
    // Repaired only after all tokens are joined, because one character's bytes may be split across
    // two ids.
    return sanitizedUtf8(bytes);
}

} // namespace quillotte
