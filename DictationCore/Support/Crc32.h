#pragma once

#include <cstdint>
#include <string_view>

namespace quillotte {

// The common CRC-32 (ISO-HDLC, as zlib and PNG compute it) of the bytes.
std::uint32_t crc32(std::string_view bytes);

} // namespace quillotte
