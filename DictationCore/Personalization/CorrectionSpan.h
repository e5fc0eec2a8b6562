#pragma once

#include "DictationCore/Personalization/CorrectionKind.h"
#include "DictationCore/Personalization/HalfOpenRange.h"
#include "DictationCore/Support/DecodingError.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quillotte {

// One corrected stretch of an inserted text. Stored by the history store in
// the coded form of `encoded`.
struct CorrectionSpan {
    CorrectionKind kind = CorrectionKind::meaningEdit;
    // The inserted words of the stretch, joined by single spaces (a
    // punctuation span carries the word with its punctuation).
    std::string before;
    // The final words of the stretch, joined by single spaces.
    std::string after;
    // Up to the context count of inserted words before and after the stretch.
    std::string leadingContext;
    std::string trailingContext;
    // Word indices into the inserted and the final words.
    HalfOpenRange beforeWordRange;
    HalfOpenRange afterWordRange;

    bool isLearnable() const { return quillotte::isLearnable(kind); }
    // The larger of the two ranges' lengths.
    std::int64_t wordCount() const;

    // Keys "kind", "before", "after", "leadingContext", "trailingContext",
    // "beforeWordRange", "afterWordRange"; ranges as [lower, upper].
    nlohmann::ordered_json encoded() const;
    // Every key is required; an unknown kind or a range whose lower bound
    // exceeds its upper bound is corrupt data.
    [[nodiscard]] static tl::expected<CorrectionSpan, DecodingError> decoded(const nlohmann::ordered_json& json);

    friend bool operator==(const CorrectionSpan& a, const CorrectionSpan& b);
};

} // namespace quillotte

template <>
struct std::hash<quillotte::CorrectionSpan> {
    std::size_t operator()(const quillotte::CorrectionSpan& s) const noexcept;
};
