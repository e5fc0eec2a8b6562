#pragma once

#include "DictationCore/Support/Uuid.h"

#include <cstdint>

namespace quillotte::StoreWriter {

// The identifier of place `row` of batch `batch`.
inline Uuid identifier(std::int64_t batch, std::int64_t row) {
    Uuid id;
    for (int i = 0; i < 8; ++i) {
        id.bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(batch) >> (8 * i));
        id.bytes[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(row) >> (8 * i));
    }
    return id;
}

} // namespace quillotte::StoreWriter
