#include "DictationCore/Teach/VoiceCode.h"

#include "DictationCore/Support/Crc32.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace quillotte {
namespace {

// An optional sign, then decimal digits and nothing else; none when the
// number does not fit.
std::optional<std::int64_t> parseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

bool isWrapping(UnicodeScalar s) { return s == U'<' || s == U'>' || s == U'"' || s == U'\''; }

std::string normalised(std::string_view pasted) {
    std::string text = trimmingWhiteSpaceAndNewlines(pasted);
    text = trimmingScalars(text, isWrapping);
    constexpr std::string_view prefix = VoiceCode::linkPrefix;
    if (text.size() >= prefix.size() && lowercased(std::string_view(text).substr(0, prefix.size())) == prefix)
        text.erase(0, prefix.size());
    if (characterCount(text) >= 2) text = uppercased(characterPrefix(text, 2)) + droppingFirstCharacters(text, 2);
    return trimmingWhiteSpaceAndNewlines(text);
}

std::vector<std::string_view> splitAtDots(std::string_view body) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = body.find('.', start);
        if (dot == std::string_view::npos) {
            pieces.push_back(body.substr(start));
            return pieces;
        }
        pieces.push_back(body.substr(start, dot - start));
        start = dot + 1;
    }
}

} // namespace

std::string VoiceCode::encode(const VoiceScore& score) {
    const std::string head =
        fmt::format("KT{}-{}.{}.{}.{}.{}", version, score.sounds, score.levels, score.words, score.pairs, score.firstName);
    return head + "-" + checkPart(head);
}

std::string VoiceCode::link(const VoiceScore& score) { return std::string(linkPrefix) + encode(score); }

std::string VoiceCode::checkPart(std::string_view text) { return fmt::format("{:08X}", crc32(text)); }

tl::expected<VoiceScore, VoiceCodeError> VoiceCode::decode(std::string_view pasted) {
    const std::string text = normalised(pasted);
    if (!text.starts_with("KT") || characterCount(text) < 4) return tl::unexpected(VoiceCodeError::notACode());
    const std::size_t lastDash = text.rfind('-');
    if (lastDash == std::string::npos || lastDash == 0) return tl::unexpected(VoiceCodeError::notACode());
    const std::string_view head = std::string_view(text).substr(0, lastDash);
    const std::string_view tail = std::string_view(text).substr(lastDash + 1);
    const std::size_t firstDash = head.find('-');
    if (firstDash == std::string_view::npos || firstDash <= 2) return tl::unexpected(VoiceCodeError::notACode());
    const auto codeVersion = parseDecimal(head.substr(2, firstDash - 2));
    if (!codeVersion) return tl::unexpected(VoiceCodeError::notACode());
    if (*codeVersion != version) return tl::unexpected(VoiceCodeError::newerVersion(*codeVersion));
    if (characterCount(tail) != 8 || uppercased(tail) != checkPart(head)) return tl::unexpected(VoiceCodeError::mangled());
    const std::vector<std::string_view> pieces = splitAtDots(head.substr(firstDash + 1));
    if (pieces.size() != 5) return tl::unexpected(VoiceCodeError::unreadable());
    std::int64_t numbers[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto value = parseDecimal(pieces[i]);
        if (!value || *value < 0) return tl::unexpected(VoiceCodeError::unreadable());
        numbers[i] = *value;
    }
    return VoiceScore{std::min(numbers[0], VoiceScore::soundLimit), std::min(numbers[1], VoiceScore::levelLimit),
                      std::min(numbers[2], VoiceScore::countLimit), std::min(numbers[3], VoiceScore::countLimit),
                      cleanFirstName(pieces[4])};
}

std::string VoiceCode::cleanFirstName(std::string_view raw) {
    std::string text = trimmingWhiteSpaceAndNewlines(raw);
    if (const std::size_t space = text.find(' '); space != std::string::npos) text.erase(space);
    std::string kept;
    std::size_t count = 0;
    for (const std::string& character : characters(text)) {
        if (count == std::size_t(VoiceScore::firstNameLimit)) break;
        if (character == "-" || character == "'" || isLetter(std::string_view(character))) {
            kept += character;
            ++count;
        }
    }
    return kept;
}

} // namespace quillotte
