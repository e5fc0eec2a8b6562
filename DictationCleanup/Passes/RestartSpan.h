#pragma once

#include <cstddef>
#include <string>

namespace quillotte {

// Half-open word positions: lower included, upper excluded.
struct WordRange {
    std::size_t lower = 0;
    std::size_t upper = 0;

    constexpr std::size_t count() const { return upper > lower ? upper - lower : 0; }
    constexpr bool contains(std::size_t position) const { return position >= lower && position < upper; }
    friend constexpr bool operator==(const WordRange&, const WordRange&) = default;
};

// A place where the speaker gave up a clause and started again.
struct RestartSpan {
    // The words the correction replaces, up to the marker and never before
    // the start of the clause; never empty.
    WordRange abandoned;
    // The marker's own words; never empty.
    WordRange marker;
    // The marker's words in lower case, joined with one space ("no wait").
    std::string markerName;

    std::size_t length() const { return abandoned.count() + marker.count(); }

    friend bool operator==(const RestartSpan&, const RestartSpan&) = default;
};

} // namespace quillotte
