#pragma once

#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <cstdint>

namespace quillotte {

class ModelContext;

// Writes the device kind over free-form device names on the history's rows.
class DeviceNameRelabelling final {
public:
    DeviceNameRelabelling() = delete;

    // Rewrites the names on dictations and roll-ups to their kind and saves;
    // answers how many rows changed.
    static tl::expected<std::int64_t, AnyError> apply(ModelContext& context);
};

} // namespace quillotte
