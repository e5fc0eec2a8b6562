#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte::platform {

// The compute unit a model is made ready for.
enum class ComputeUnitKind { cpu, gpu, neuralEngine };

struct SpecializationOptions {
    ComputeUnitKind preferredComputeUnitKind = ComputeUnitKind::cpu;

    friend bool operator==(const SpecializationOptions&, const SpecializationOptions&) = default;
};

// persistent: a specialisation is kept in the cache after the load.
enum class ModelCachePolicy { persistent, transient };

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::ComputeUnitKind> {
    using E = quillotte::platform::ComputeUnitKind;
    static constexpr std::array entries{
        EnumEntry{E::cpu, "cpu"},
        EnumEntry{E::gpu, "gpu"},
        EnumEntry{E::neuralEngine, "neuralEngine"},
    };
};
