/*
 * Works out which rungs of the two ladders a history has reached, which to celebrate and which
 * come next, and keeps the celebrated ones as comma-joined text. The list from reached goes into
 * pendingCelebration together with the set that celebratedKeys parses. markCelebrated parses the
 * stored text, adds keys and writes it out again through storedText. Apart from the list behind
 * all(), nothing is kept between calls, so the caller has to store the returned text.
 */
#include "DictationCore/Insights/Records/Milestones.h"

namespace quillotte {

namespace {

// Spaces and tabs, the horizontal white space: U+0009, U+0020, U+00A0,
// U+1680, U+2000-U+200A, U+202F, U+205F, U+3000.
std::size_t horizontalSpaceAt(std::string_view text, std::size_t i) {
    // Plain char may be signed, and then 0xC2 would never match without this cast. The index must
    // lie inside the text; the length checks below cover the bytes after it.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (byte(i) == 0x09 || byte(i) == 0x20) return 1;
    if (i + 1 < text.size() && byte(i) == 0xC2 && byte(i + 1) == 0xA0) return 2;
    if (i + 2 < text.size()) {
        const unsigned b0 = byte(i), b1 = byte(i + 1), b2 = byte(i + 2);
        if (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;
        if (b0 == 0xE2 && b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xAF)) return 3;
        if (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;
        if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;
    }
    return 0;
}

std::string_view trimHorizontalSpace(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = horizontalSpaceAt(text, 0);
        if (n == 0) break;
        text.remove_prefix(n);
    }
    // Trailing: step back over one space character at a time.
    bool trimmed = true;
    while (trimmed && !text.empty()) {
        trimmed = false;
        // The length found must equal the width tried: in "a b", width 2 starts at the space,
        // which is 1 byte long, so the "b" stays.
        for (std::size_t width = 1; width <= 3 && width <= text.size(); ++width) {
            if (horizontalSpaceAt(text, text.size() - width) == width) {
                text.remove_suffix(width);
                trimmed = true;
                break;
            }
        }
    }
    return text;
}

} // namespace

namespace Milestones {

const std::vector<Milestone>& all() {
    static const std::vector<Milestone> milestones = [] {
        std::vector<Milestone> list;
        for (const auto v : streakLadder) list.push_back({Milestone::Kind::streak, v});
        for (const auto v : wordLadder) list.push_back({Milestone::Kind::words, v});
        return list;
    }();
    return milestones;
}

std::vector<Milestone> reached(std::int64_t longestStreak, std::int64_t totalWords) {
    std::vector<Milestone> result;
    // A rung counts as soon as it is equalled: a longest streak of 7 and 10,000 words give streak
    // 3 and 7, then words 1,000 and 10,000.
    for (const auto& m : all())
        if (m.value <= (m.kind == Milestone::Kind::streak ? longestStreak : totalWords)) result.push_back(m);
    return result;
}

// Lower rungs stay pending until they are marked too: with streaks 3 and 7 reached and only
// "streak.7" celebrated, this returns streak 3.
std::optional<Milestone> pendingCelebration(std::span<const Milestone> reached, const std::set<std::string>& celebrated) {
    std::optional<Milestone> streak;
    std::optional<Milestone> words;
    for (const auto& m : reached) {
        if (celebrated.contains(m.key())) continue;
        auto& best = m.kind == Milestone::Kind::streak ? streak : words;
        if (!best || m > *best) best = m;
    }
    return streak ? streak : words;
}

std::set<std::string> celebratedKeys(std::string_view storedText) {
    std::set<std::string> keys;
    // Pieces are not checked against the ladders, so an unknown key survives a pass through
    // markCelebrated. The set drops duplicates.
    for (const auto piece : detail::splitDroppingEmpty(storedText, ',')) {
        const auto trimmed = trimHorizontalSpace(piece);
        if (!trimmed.empty()) keys.emplace(trimmed);
    }
    return keys;
}

std::string storedText(const std::set<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) {
        if (!text.empty()) text += ',';
        text += key;
    }
    return text;
}

std::string markCelebrated(std::span<const Milestone> milestones, std::string_view stored) {
    auto keys = celebratedKeys(stored);
    for (const auto& m : milestones) keys.insert(m.key());
    return storedText(keys);
}

std::optional<Milestone> nextStreak(std::int64_t currentStreak) {
    // Relies on the ladder ascending, so that the first larger rung is the nearest: 7 gives 14,
    // and 365 gives none.
    for (const auto v : streakLadder)
        if (v > currentStreak) return Milestone{Milestone::Kind::streak, v};
    return std::nullopt;
}

std::optional<Milestone> nextWords(std::int64_t totalWords) {
    for (const auto v : wordLadder)
        if (v > totalWords) return Milestone{Milestone::Kind::words, v};
    return std::nullopt;
}

} // namespace Milestones
} // namespace quillotte
