#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <optional>
#include <string_view>

namespace quillotte {

// Where a model asset prefers to run; stored as its raw value, the case name.
enum class CoreAIComputePreference { cpu, gpu, neuralEngine };

} // namespace quillotte

template <>
struct quillotte::EnumTable<quillotte::CoreAIComputePreference> {
    using E = quillotte::CoreAIComputePreference;
    static constexpr std::array entries{
        EnumEntry{E::cpu, "cpu"},
        EnumEntry{E::gpu, "gpu"},
        EnumEntry{E::neuralEngine, "neuralEngine"},
    };
};

template <>
struct quillotte::RawValueTable<quillotte::CoreAIComputePreference>
    : quillotte::CaseNameRawValues<quillotte::CoreAIComputePreference> {};
