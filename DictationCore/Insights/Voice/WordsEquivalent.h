#pragma once

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// A word total as an everyday quantity ("About 12 pages.").
struct WordsEquivalent {
    enum class Unit { pages, hoursOfSpeech, podcastSeasons, novels };

    Unit unit = Unit::pages;
    std::int64_t count = 0; // at least 1 in every value made here

    static std::int64_t wordsPerUnit(Unit unit);
    // Singular for a count of exactly 1.
    static std::string_view label(Unit unit, std::int64_t count);
    // The units that round to at least one, largest unit first.
    static std::vector<WordsEquivalent> candidates(std::int64_t words);
    // One candidate per day of the year; pages are dropped when all four units fit.
    static std::optional<WordsEquivalent> pick(std::int64_t words, std::int64_t dayOfYear);
    // The ordinal of the day in its year (1 for January 1st); 0 when the calendar cannot tell.
    static std::int64_t dayOfYear(std::int64_t year, std::int64_t month, std::int64_t day, const Calendar& calendar);
    // "About 1,250 pages." with the count grouped for `locale`.
    std::string sentence(std::string_view locale) const;

    friend bool operator==(const WordsEquivalent&, const WordsEquivalent&) = default;
};

template <>
struct EnumTable<WordsEquivalent::Unit> {
    static constexpr std::array entries{EnumEntry{WordsEquivalent::Unit::pages, "pages"},
                                        EnumEntry{WordsEquivalent::Unit::hoursOfSpeech, "hoursOfSpeech"},
                                        EnumEntry{WordsEquivalent::Unit::podcastSeasons, "podcastSeasons"},
                                        EnumEntry{WordsEquivalent::Unit::novels, "novels"}};
};
template <>
struct RawValueTable<WordsEquivalent::Unit> : CaseNameRawValues<WordsEquivalent::Unit> {};

} // namespace quillotte
