/*
 * Holds a proposed correction with its surrounding context as a plain value, and lets it serve as
 * a key in unordered containers through its equality and hash, which must cover the same fields.
 */
#pragma once

#include "DictationCore/Personalization/CorrectionKind.h"

#include <cstddef>
#include <functional>
#include <string>

namespace quillotte {

// A correction proposed as a learned rule.
struct LearnedRuleCandidate {
    // Lower-cased.
    std::string before;
    std::string after;
    CorrectionKind kind = CorrectionKind::recognitionFix;
    std::string leadingContext;
    std::string trailingContext;

    // before, U+001F, after.
    std::string key() const;

    friend bool operator==(const LearnedRuleCandidate& a, const LearnedRuleCandidate& b);
};

} // namespace quillotte

// Has to be declared before any unordered container of candidates is instantiated.
template <>
struct std::hash<quillotte::LearnedRuleCandidate> {
    std::size_t operator()(const quillotte::LearnedRuleCandidate& c) const noexcept;
};
