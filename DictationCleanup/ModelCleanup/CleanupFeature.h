#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace quillotte {

// A kind of difficulty a transcript shows, which picks the few-shot examples
// the model is shown. The raw value is the case name.
enum class CleanupFeature { stutter, restart, question, instruction, fillerLike, codeOrPath, numbers, plainFiller, continuation };

template <>
struct EnumTable<CleanupFeature> {
    using F = CleanupFeature;
    static constexpr std::array entries{
        EnumEntry{F::stutter, "stutter"},         EnumEntry{F::restart, "restart"},
        EnumEntry{F::question, "question"},       EnumEntry{F::instruction, "instruction"},
        EnumEntry{F::fillerLike, "fillerLike"},   EnumEntry{F::codeOrPath, "codeOrPath"},
        EnumEntry{F::numbers, "numbers"},         EnumEntry{F::plainFiller, "plainFiller"},
        EnumEntry{F::continuation, "continuation"},
    };
};
template <>
struct RawValueTable<CleanupFeature> : CaseNameRawValues<CleanupFeature> {};

// Lower first: the order in which examples of the features are shown.
constexpr int priority(CleanupFeature feature) {
    switch (feature) {
    case CleanupFeature::question: return 0;
    case CleanupFeature::instruction: return 1;
    case CleanupFeature::restart: return 2;
    case CleanupFeature::stutter: return 3;
    case CleanupFeature::fillerLike: return 4;
    case CleanupFeature::codeOrPath: return 5;
    case CleanupFeature::numbers: return 6;
    case CleanupFeature::plainFiller: return 7;
    case CleanupFeature::continuation: return 8;
    }
    return 9;
}

} // namespace quillotte

template <>
struct std::hash<quillotte::CleanupFeature> {
    std::size_t operator()(quillotte::CleanupFeature f) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(f));
    }
};
