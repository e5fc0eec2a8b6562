/*
 * Converts a set to the level number and folder name it is stored under, and a folder name back to
 * a set. Levels 1 to 60 survive the round trip, and parsing accepts more spellings than formatting
 * produces.
 */
#include "DictationCore/Teach/TeachSet.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace quillotte {

std::int64_t TeachSet::takeLevel() const {
    const Level* l = getIf<Level>();
    return l ? l->number : 0;
}

std::string TeachSet::folderName() const {
    if (const Level* l = getIf<Level>()) return fmt::format("level-{:02}", l->number);
    return "short";
}

std::optional<TeachSet> TeachSet::fromFolderName(std::string_view name) {
    if (name == "short") return shortSet();
    constexpr std::string_view prefix = "level-";
    if (!name.starts_with(prefix)) return std::nullopt;
    std::string_view rest = name.substr(prefix.size());
    bool negative = false;
    // The sign is taken off by hand because std::from_chars does not accept a plus.
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // One sign, then digits only: "level--7" and "level---7" are no level.
    if (rest.empty() || !std::ranges::all_of(rest, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Digits alone can still overflow 64 bits, which from_chars reports as an error.
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    if (negative) value = -value;
    // "level-7" and "level-+07" both give level 7, while "level-0" and "level-61" give none.
    if (value < 1 || value > 60) return std::nullopt;
    return level(value);
}

} // namespace quillotte
