/*
 * Converts milestones to and from text keys made of the kind's raw value, a dot and the number.
 * Reading splits the key, then parses both halves, and gives nothing if either fails.
 */
#include "DictationCore/Insights/Records/Milestone.h"

#include <charconv>
#include <fmt/format.h>

namespace quillotte {

std::vector<std::string_view> detail::splitDroppingEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The `<=` lets `start` sit at the end after a trailing separator; `find` then returns npos
    // and the loop ends. "a..b." gives a and b.
    while (start <= text.size()) {
        const std::size_t at = text.find(separator, start);
        const std::size_t end = at == std::string_view::npos ? text.size() : at;
        if (end > start) pieces.push_back(text.substr(start, end - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return pieces;
}

namespace {

std::optional<std::int64_t> readInteger(std::string_view piece) {
    // `from_chars` does not accept a leading plus, so it is removed first.
    const bool plus = !piece.empty() && piece.front() == '+';
    if (plus) piece.remove_prefix(1);
    // One sign at most: "++7" and "+-7" are no numbers.
    if (piece.empty() || piece.front() == '+' || (plus && piece.front() == '-')) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Overflow sets `error`, and the end check refuses leftovers such as "7x".
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    // from_chars takes a lone "-" as no number, and "-5" as -5, as wanted.
    return value;
}

} // namespace

std::string Milestone::key() const { return fmt::format("{}.{}", rawValue(kind), value); }

std::optional<Milestone> Milestone::fromKey(std::string_view key) {
    const auto pieces = detail::splitDroppingEmpty(key, '.');
    // Empty pieces are already dropped, so a doubled or trailing dot still passes, and `key()` may
    // then return a different text than was read.
    if (pieces.size() != 2) return std::nullopt;
    const auto kind = fromRawValue<Kind>(pieces[0]);
    const auto value = readInteger(pieces[1]);
    if (!kind || !value) return std::nullopt;
    return Milestone{*kind, *value};
}

// The threshold depends on the kind: a streak of 30 is major, while other kinds need 100,000.
bool Milestone::isMajor() const { return kind == Kind::streak ? value >= 30 : value >= 100'000; }

} // namespace quillotte
