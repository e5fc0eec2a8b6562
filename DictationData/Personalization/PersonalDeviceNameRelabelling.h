#pragma once

#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <cstdint>

namespace quillotte {

class ModelContext;

// Writes the device kind over free-form device names on the personal rows.
class PersonalDeviceNameRelabelling final {
public:
    PersonalDeviceNameRelabelling() = delete;

    // Rewrites the names on learned rules, speaker profiles and settings to
    // their kind and saves when any changed; answers how many rows changed.
    static tl::expected<std::int64_t, AnyError> apply(ModelContext& context);
};

} // namespace quillotte
