#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Gives words spoken in place of a selection the capitals that fit where
// they land: the case pattern of the replaced text, while terms keep their
// spelling and words with inner capitals, weekdays, months, "I" and names in
// the surrounding sentence keep their capital. Pure; the name test runs on
// the caller's thread, at most once per word.
struct ReplacementCapital {
    // One run of a text: marks before, the word, marks after; or a run of
    // white space in `core`.
    struct Piece {
        std::string lead;
        std::string core;
        std::string trail;
        bool isWord = false;
        friend bool operator==(const Piece&, const Piece&) = default;
    };

    // Whether the characters [start, end) of the text hold a name.
    using NameInRange = std::function<bool(std::string_view text, std::size_t start, std::size_t end)>;

    static std::string apply(std::string_view replacement, std::string_view replaced, std::string_view context,
                             const std::set<std::string>& terms, const NameInRange& isName);

    static std::string matchingCase(std::string_view replacement, std::string_view replaced);
    static std::vector<Piece> pieces(std::string_view text);
    static bool isCalendarName(std::string_view lowercasedWord);
};

} // namespace quillotte
