#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Support/Hasher.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// A fixed number of streak days or of dictated words, celebrated once. Its
// key ("streak.7", "words.10000") is its stable identity.
struct Milestone {
    enum class Kind { streak, words };

    Kind kind = Kind::streak;
    std::int64_t value = 0;

    std::string key() const;
    // "streak.7" or "words.1000": pieces between full stops (empty ones
    // dropped) must be a kind's exact name and a decimal integer.
    static std::optional<Milestone> fromKey(std::string_view key);
    // Streaks of 30 days or more, words from 100,000 on.
    bool isMajor() const;

    friend bool operator==(const Milestone&, const Milestone&) = default;
    // Every streak milestone before every words milestone, each by value.
    friend auto operator<=>(const Milestone&, const Milestone&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Milestone& m) { return os << m.key(); }
};

namespace detail {
// The pieces of `text` between separators, empty ones dropped: a key is split
// at its full stop, the stored list of celebrated keys at its commas.
std::vector<std::string_view> splitDroppingEmpty(std::string_view text, char separator);
} // namespace detail

template <>
struct EnumTable<Milestone::Kind> {
    static constexpr std::array entries{EnumEntry{Milestone::Kind::streak, "streak"},
                                        EnumEntry{Milestone::Kind::words, "words"}};
};
template <>
struct RawValueTable<Milestone::Kind> : CaseNameRawValues<Milestone::Kind> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::Milestone> {
    std::size_t operator()(const quillotte::Milestone& m) const noexcept {
        return quillotte::Hasher().combine(quillotte::rawValue(m.kind)).combine(m.value).finalize();
    }
};
