#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Support/Hasher.h"

#include <array>
#include <cstdint>
#include <ostream>

namespace quillotte {

// A small celebration right after a dictation lands, with the number it shows.
struct InsightsMoment {
    enum class Kind {
        goalMet,          // the current streak, counting today
        restDayEarned,    // the current streak, counting today
        bestDayEver,      // today's words after the dictation
        fastestThisWeek,  // the dictation's words per minute, rounded
        roundNumberToday, // the round number of words passed
        longestThisWeek,  // the dictation's inserted words
    };

    Kind kind = Kind::goalMet;
    std::int64_t value = 0;

    friend bool operator==(const InsightsMoment&, const InsightsMoment&) = default;
};

template <>
struct EnumTable<InsightsMoment::Kind> {
    static constexpr std::array entries{
        EnumEntry{InsightsMoment::Kind::goalMet, "goalMet"},
        EnumEntry{InsightsMoment::Kind::restDayEarned, "restDayEarned"},
        EnumEntry{InsightsMoment::Kind::bestDayEver, "bestDayEver"},
        EnumEntry{InsightsMoment::Kind::fastestThisWeek, "fastestThisWeek"},
        EnumEntry{InsightsMoment::Kind::roundNumberToday, "roundNumberToday"},
        EnumEntry{InsightsMoment::Kind::longestThisWeek, "longestThisWeek"},
    };
};
template <>
struct RawValueTable<InsightsMoment::Kind> : CaseNameRawValues<InsightsMoment::Kind> {};

inline std::ostream& operator<<(std::ostream& os, const InsightsMoment& m) {
    return os << caseName(m.kind) << "(" << m.value << ")";
}

} // namespace quillotte

template <>
struct std::hash<quillotte::InsightsMoment> {
    std::size_t operator()(const quillotte::InsightsMoment& m) const noexcept {
        return quillotte::Hasher().combine(quillotte::rawValue(m.kind)).combine(m.value).finalize();
    }
};
