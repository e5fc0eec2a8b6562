/*
 * Holds the two counts that goals are measured by, with zeros standing for a day without
 * dictations.
 */
#pragma once

#include "DictationCore/Support/Hasher.h"

#include <cstdint>
#include <ostream>

namespace quillotte {

// One day's dictations and inserted words.
struct DayTotals {
    std::int64_t dictations = 0;
    std::int64_t words = 0;

    friend bool operator==(const DayTotals&, const DayTotals&) = default;
    friend std::ostream& operator<<(std::ostream& os, const DayTotals& t) {
        return os << t.dictations << " dictations, " << t.words << " words";
    }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::DayTotals> {
    // Combines the same two fields that equality compares, so equal totals hash alike.
    std::size_t operator()(const quillotte::DayTotals& t) const noexcept {
        return quillotte::Hasher().combine(t.dictations).combine(t.words).finalize();
    }
};
