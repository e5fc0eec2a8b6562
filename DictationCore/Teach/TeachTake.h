#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Support/Enumeration.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// What became of a training sentence; stored as its case name.
enum class TeachOutcome { kept, skipped };

template <>
struct EnumTable<TeachOutcome> {
    static constexpr std::array entries{EnumEntry{TeachOutcome::kept, "kept"},
                                        EnumEntry{TeachOutcome::skipped, "skipped"}};
};
template <>
struct RawValueTable<TeachOutcome> : CaseNameRawValues<TeachOutcome> {};

// The state of one level tile on the path.
enum class TileState { locked, current, done };

template <>
struct EnumTable<TileState> {
    static constexpr std::array entries{EnumEntry{TileState::locked, "locked"},
                                        EnumEntry{TileState::current, "current"}, EnumEntry{TileState::done, "done"}};
};
template <>
struct RawValueTable<TileState> : CaseNameRawValues<TileState> {};

// How a coded take writes its `recordedAt`: the takes file uses ISO 8601
// text with whole seconds; elsewhere a date is seconds since 2001.
enum class TakeDateCoding { iso8601, secondsSinceReferenceDate };

// One finished sentence of the course, recorded or skipped.
struct TeachTake {
    std::string sentenceID;
    // The deep-set level (1 to 60); 0 for the short set.
    std::int64_t level = 0;
    // The sentence's place in its level or set, from 0.
    std::int64_t sentenceIndex = 0;
    TeachOutcome outcome = TeachOutcome::kept;
    std::string reference;
    // The raw transcript; empty for a skipped take.
    std::string hypothesis;
    double peakLevel = 0;
    // Seconds; 0 for a skipped take.
    double duration = 0;
    Date recordedAt;
    // The take's audio file in its set folder (last path component).
    std::optional<std::string> audioFileName;
    std::optional<bool> measuredFromTheClock;

    // Keys in field order; the two optional ones only when present.
    nlohmann::ordered_json encoded(TakeDateCoding dates) const;
    [[nodiscard]] static tl::expected<TeachTake, DecodingError> decode(const nlohmann::ordered_json& json,
                                                                     TakeDateCoding dates,
                                                                     std::vector<std::string> codingPath = {});

    friend bool operator==(const TeachTake& a, const TeachTake& b) {
        return canonicallyEqual(a.sentenceID, b.sentenceID) && a.level == b.level &&
               a.sentenceIndex == b.sentenceIndex && a.outcome == b.outcome &&
               canonicallyEqual(a.reference, b.reference) && canonicallyEqual(a.hypothesis, b.hypothesis) &&
               a.peakLevel == b.peakLevel && a.duration == b.duration && a.recordedAt == b.recordedAt &&
               canonicallyEqualOptional(a.audioFileName, b.audioFileName) &&
               a.measuredFromTheClock == b.measuredFromTheClock;
    }
};

} // namespace quillotte
