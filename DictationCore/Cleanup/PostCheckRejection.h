/*
 * Lists the reasons for a rejection and ties each to a text, which then serves as its raw value
 * and as the input of its hash.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace quillotte {

// Why a model's clean-up answer was rejected. Logged and stored by raw value
// (the case name).
enum class PostCheckRejection {
    refusal,
    length,
    droppedContent,
    answeredInsteadOfCleaned,
    repeatedAlreadyWritten,
};

template <>
struct EnumTable<PostCheckRejection> {
    // A new enumerator needs an entry here as well.
    static constexpr std::array entries{
        EnumEntry{PostCheckRejection::refusal, "refusal"},
        EnumEntry{PostCheckRejection::length, "length"},
        EnumEntry{PostCheckRejection::droppedContent, "droppedContent"},
        EnumEntry{PostCheckRejection::answeredInsteadOfCleaned, "answeredInsteadOfCleaned"},
        EnumEntry{PostCheckRejection::repeatedAlreadyWritten, "repeatedAlreadyWritten"},
    };
};
// Raw values come from the case names, so changing a string above changes what is logged and
// stored.
template <>
struct RawValueTable<PostCheckRejection> : CaseNameRawValues<PostCheckRejection> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::PostCheckRejection> {
    std::size_t operator()(quillotte::PostCheckRejection r) const noexcept {
        // Hashes the text, so an enumerator's position has no effect on the result.
        return std::hash<std::string_view>{}(quillotte::rawValue(r));
    }
};
