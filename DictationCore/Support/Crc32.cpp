/*
 * Computes a CRC-32 by feeding zlib the bytes in chunks; empty input returns the initial value.
 */
#include "DictationCore/Support/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace quillotte {

std::uint32_t crc32(std::string_view bytes) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        // zlib takes a uInt length, so longer input is split and crc carries over.
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(left, std::numeric_limits<uInt>::max()));
        crc = ::crc32(crc, data, chunk);
        data += chunk;
        left -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

} // namespace quillotte
